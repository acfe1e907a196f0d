#include "tagn/proceed_question.h"

#include <optional>

#include "tagn/messages.h"

namespace tagn {

bool ProceedQuestion(platform::Console& console) {
    bool answer = true;
    for (;;) {
        ShowMessage(console, Message::question);
        std::optional<unsigned char> key = console.readKey();
        if (!key) {
            answer = false;
            break;
        }
        if (*key == 'Y' || *key == 'y') break;
        if (*key == 'N' || *key == 'n') {
            answer = false;
            break;
        }
        if (*key == 0 && !console.readKey()) {  // an extended key: its code follows
            answer = false;
            break;
        }
    }
    console.write(lineEnd);
    return answer;
}

}  // namespace tagn
