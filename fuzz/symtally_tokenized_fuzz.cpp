// Programs in BASIC's binary and protected forms: the input is a file's
// bytes after its first byte, listed both as the binary form and, once
// deciphered, as the protected form. The listing must hold only whole lines,
// each showing at most 255 characters after its number, and nothing may be
// read outside the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "basic/tokenized_program.h"

namespace {

void check(const basic::TokenizedListing& listing) {
    int lines = 0;
    std::size_t from = 0;
    for (std::size_t end; (end = listing.text.find("\r\n", from)) != std::string::npos; from = end + 2) {
        const std::size_t blank = listing.text.find(' ', from);
        if (blank == std::string::npos || blank > end) continue;  // a CR LF inside a line
        if (end - blank - 1 > 255) std::abort();
        ++lines;
    }
    if (from != listing.text.size() || lines < listing.lines) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string file(1, static_cast<char>(basic::binaryProgramMark));
    file.append(reinterpret_cast<const char*>(data), size);
    check(basic::listTokenizedProgram(file));

    file[0] = static_cast<char>(basic::protectedProgramMark);
    basic::decipherProtectedProgram(file);
    check(basic::listTokenizedProgram(file));

    if (size >= 8) {
        (void)basic::textOfSingle(data);
        (void)basic::textOfDouble(data);
    }
    return 0;
}
