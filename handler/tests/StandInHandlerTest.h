#pragma once

#include <gtest/gtest.h>

#include <string>

#include <TemporaryFolder.h>

#include "DocumentTestSupport.h"

// A test of documents over a stand-in handler on the built application
// folder: the user's settings and state in the process's temporary folder
// (use_temporary_settings), and a folder of the test's own for its files.
class StandInHandlerTest : public testing::Test
{
protected:
    // withTools: the handler loads the built tool add-ons. prefix starts the
    // name of the test's folder.
    StandInHandlerTest(bool withTools, const char* prefix)
        : m_with_tools(withTools), m_temporary(prefix)
    {
    }
    void SetUp() override
    {
        use_temporary_settings();
        m_handler = new StandInHandler(TOVO_APP_FOLDER, m_with_tools);
    }
    void TearDown() override { quit_handler(m_handler); }

    const bool m_with_tools;
    TemporaryFolder m_temporary;
    // Resolved (no links).
    const std::string m_root = m_temporary.Path();
    StandInHandler* m_handler = nullptr;
};
