// DIRMEND on a real terminal (tmux), walked from its menu into the recover
// function as a user would: 4, y to list the erased files, Space, and on to
// the prompt for the file number.
#pragma once
#include <string>

#include <gtest/gtest.h>

#include "tests/support/tmux_session.h"

namespace dirmend::testing {

// Call as ASSERT_NO_FATAL_FAILURE(toRecoverFileNumber(t, &listing)).
// `listing`, when given, gets the screen of erased files shown on the way.
inline void toRecoverFileNumber(test_support::TmuxSession& t, std::string* listing = nullptr) {
    ASSERT_TRUE(t.waitFor("ENTER SELECTION NUMBER")) << t.pane();
    t.send({"4"});
    ASSERT_TRUE(t.waitFor("(Y/N)")) << t.pane();
    t.send({"y"});
    ASSERT_TRUE(t.waitFor("PRESS SPACE BAR TO CONTINUE")) << t.pane();
    if (listing) *listing = t.pane();
    t.send({"Space"});
    ASSERT_TRUE(t.waitFor("ENTER FILE NUMBER OR 0 TO ABORT FUNCTION.")) << t.pane();
}

}  // namespace dirmend::testing
