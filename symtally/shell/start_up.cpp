// Start-up of SYMTALLY, in its fixed order: the first values of the state,
// a cleared screen, the texts built from special characters, today's date,
// and the header frame.
#include "symtally/shell/start_up.h"

#include "symtally/shell/services.h"

namespace symtally {

void StartUp(Symtally& s) {
    auto& st = s.st;
    st.programTitle = "Cross Reference";
    st.upperCaseMode = false;
    st.listWidth = 78;

    auto& screen = s.pc.screen;
    screen.setAttribute(platform::TextScreen::normal);
    screen.clear();

    st.formFeedText = "\x0C";
    st.enterKeyPicture = std::string("(") + '\x11' + '\xC4' + '\xD9' + ")";

    // mm-dd-yyyy becomes mm/dd/yy.
    std::string date = s.pc.clock.date();
    if (date.size() == 10) st.todayDate = date.substr(0, 2) + "/" + date.substr(3, 2) + "/" + date.substr(8, 2);

    RunService(s, service::drawHeader);
}

}  // namespace symtally
