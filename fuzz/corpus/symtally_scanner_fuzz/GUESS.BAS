1
65529
10 REM GUESS - guess the number the computer thinks of
20 ON ERROR GOTO 900
30 RANDOMIZE VAL(RIGHT$(TIME$, 2))
40 DEF FNR(X) = INT(RND * X) + 1
50 SECRET = FNR(100) : TRIES% = 0
60 PRINT "I am thinking of a number from 1 to 100."
70 INPUT "Your guess"; G
80 TRIES% = TRIES% + 1
90 IF G < SECRET THEN PRINT "Higher." : GOTO 70
100 IF G > SECRET THEN PRINT "Lower." : GOTO 70
110 PRINT "Right in"; TRIES%; "tries."
120 INPUT "Again (Y/N)"; A$
130 IF LEFT$(A$, 1) = "Y" THEN 50
140 END
900 PRINT "Please type a number." : RESUME 70
