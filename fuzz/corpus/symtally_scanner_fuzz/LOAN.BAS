1
65529
10 REM LOAN - monthly payment and amortization table
20 DEFINT I-K
30 DIM BAL#(360)
40 CLS : PRINT "LOAN PAYMENT SCHEDULE"
50 INPUT "Amount borrowed"; P#
60 INPUT "Annual interest rate (percent)"; R!
70 INPUT "Number of months"; N%
80 IF N% < 1 OR N% > 360 THEN PRINT "1 to 360 months, please" : GOTO 70
90 GOSUB 500
100 PRINT USING "Monthly payment: $$#####.##"; PAY#
110 INPUT "Print the table (Y/N)"; A$
120 IF A$ = "Y" OR A$ = "y" THEN GOSUB 300 ELSE 200
200 PRINT "Total interest paid:"; TI#
210 END
300 REM the table, one line per month
310 B# = P# : TI# = 0
320 FOR K = 1 TO N%
330   I# = B# * MR#
340   B# = B# - (PAY# - I#) : TI# = TI# + I#
350   BAL#(K) = B#
360   PRINT USING "### ########.##"; K; BAL#(K)
370 NEXT K
380 RETURN
500 REM payment for P# over N% months at R! percent
510 MR# = R! / 1200
520 IF MR# = 0 THEN PAY# = P# / N% : RETURN
530 PAY# = P# * MR# / (1 - (1 + MR#) ^ -N%)
540 RETURN
