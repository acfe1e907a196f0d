// TAGN's whole run on arbitrary source bytes (up to 65,535 of them): the
// file checks, the label pass, the output file and the substitution pass,
// every question answered yes. An output file must end with the end-of-file
// byte and begin with line 10.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/support/scratch.h"
#include "console/console.h"
#include "devices/drives.h"
#include "devices/fcb.h"
#include "tagn/driver.h"

namespace {

struct TagnRig {
    std::filesystem::path folder = fuzzing::makeScratchFolder("tagn-fuzz");
    platform::Drives drives;
    TagnRig() { drives.map('A', folder.string()); }
};

TagnRig& rig() {
    static TagnRig* r = new TagnRig;
    return *r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 65535) return -1;
    TagnRig& r = rig();
    std::error_code ec;
    std::filesystem::remove(r.folder / "IN.BAS", ec);
    fuzzing::writeWhole(r.folder / "IN.TGS", std::string_view(reinterpret_cast<const char*>(data), size));

    platform::FcbServices files(r.drives, 'A');
    platform::MemoryConsole console(std::string(16, 'y'));
    tagn::RunTagn(console, files, std::string_view("IN.TGS"));

    const std::string out = fuzzing::readWhole(r.folder / "IN.BAS");
    if (!out.empty()) {
        if (out.back() != '\x1a') std::abort();
        if (out.size() > 1 && out.compare(0, 2, "10") != 0) std::abort();
    }
    return 0;
}
