// Programs that BASIC saved in its compact binary form (first byte FFh) or
// in its protected form (first byte FEh), turned back into the text that
// BASIC's LIST shows for them.
//
// The binary form, after its first byte, is a run of lines, each
//   link word (2 bytes, low byte first; 0000h ends the program),
//   line number word (2 bytes, low byte first),
//   the tokens of the line, ended by a byte 00h.
// A token is a printable character standing for itself, a keyword (one byte
// 81h..F4h, or two bytes: a prefix FDh, FEh or FFh and a code), or a number
// constant: 0Bh octal, 0Ch hexadecimal, 0Dh line pointer, 0Eh line number
// (each with a word), 0Fh one-byte integer, 11h..1Bh the digits 0 to 10,
// 1Ch two-byte integer, 1Dh single and 1Fh double precision in Microsoft's
// binary floating-point format. Between double quotes and after REM or '
// every byte stands for itself. ' is held as ":REM'" and ELSE as ":ELSE";
// WHILE is followed by a "+" that LIST leaves out.
//
// The protected form is the binary form with every byte after the first
// enciphered with two keys of 13 and 11 bytes.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace basic {

constexpr unsigned char binaryProgramMark = 0xFF;
constexpr unsigned char protectedProgramMark = 0xFE;

// True when a file beginning with `firstByte` holds a program in the binary
// or the protected form.
inline bool isTokenizedProgram(unsigned char firstByte) {
    return firstByte == binaryProgramMark || firstByte == protectedProgramMark;
}

// The keyword a token stands for: `prefix` is 0 for the one-byte codes, or
// FDh, FEh, FFh for the two-byte ones. Empty when the code stands for none.
std::string_view keywordOfToken(unsigned char prefix, unsigned char code);

// The texts LIST shows for a single (4 bytes) or double precision (8 bytes)
// constant: at most 7 or 16 significant digits; a single in plain digits
// without a point gets "!", a double in plain digits "#"; beyond that
// exponents are written as E+nn or D+nn.
std::string textOfSingle(const unsigned char* bytes);
std::string textOfDouble(const unsigned char* bytes);

// Turns a protected program back into the binary form, in place: every byte
// after the first is deciphered (the first stays FEh).
void decipherProtectedProgram(std::string& bytes);

struct TokenizedListing {
    std::string text;     // the lines as LIST shows them, each ended by CR LF
    int lines = 0;        // how many lines were decoded
    bool ended = false;   // the program's end mark (a link word 0000h) was found
};

// Lists a program in the binary form (`bytes` from the file's first byte
// FFh on; a protected program must be deciphered first). Lines are found by
// walking their tokens, as BASIC does when it loads a program; the link
// words count only where they mark the end. A line that the file cuts short
// (a missing line-number word, tokens running past the end) ends the
// listing: only whole lines are listed. Like LIST, a line shows at most 255
// characters after its number. Nothing beyond `bytes` is read.
TokenizedListing listTokenizedProgram(std::string_view bytes);

}  // namespace basic
