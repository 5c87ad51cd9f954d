#pragma once
// A test fixture with one loopback server for its whole suite: started before the
// suite's first test and stopped after its last, its knobs and record cleared before
// each test. A test fails in SetUp when the server did not start.

#include "tests/support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <memory>

template <class Base = testing::Test> class LoopbackSuite : public Base
{
protected:
    static void SetUpTestSuite() { s_server = std::make_unique<CLoopbackServer>(); }
    static void TearDownTestSuite() { s_server.reset(); }

    void SetUp() override
    {
        Base::SetUp();
        ASSERT_TRUE(s_server->Started()) << s_server->Error();
        s_server->Reset();
    }

    static CLoopbackServer& Server() { return *s_server; }

private:
    static inline std::unique_ptr<CLoopbackServer> s_server;
};
