/*
 * Repeats the proceed question until y or n comes, in either case. Any other key asks again, and
 * input that ends gives noInput. The line is ended before returning.
 */
#include "tagn/proceed_question.h"

#include <optional>

#include "tagn/messages.h"

namespace tagn {

Answer ProceedQuestion(platform::Console& console) {
    Answer answer = Answer::yes;
    for (;;) {
        ShowMessage(console, Message::question);
        std::optional<unsigned char> key = console.readKey();
        if (!key) {
            answer = Answer::noInput;
            break;
        }
        if (*key == 'Y' || *key == 'y') break;
        if (*key == 'N' || *key == 'n') {
            answer = Answer::no;
            break;
        }
        // A zero byte begins an extended key. Its second byte is read and ignored, and input
        // ending there counts as noInput.
        if (*key == 0 && !console.readKey()) {  // an extended key: its code follows
            answer = Answer::noInput;
            break;
        }
    }
    console.write(lineEnd);
    return answer;
}

}  // namespace tagn
