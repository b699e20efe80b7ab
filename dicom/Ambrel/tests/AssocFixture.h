// Fixture of the association tests: the toolkit started with a configuration file of
// the test's own (a listening port and a storescp peer chosen at test time, service
// lists for storage and queries), the local application "PELIDOR" registered, and
// DCMTK's programs as peers on loopback.
#pragma once

#include "FileFixture.h"
#include "NetPeers.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmAssoc.h"
#include "Ambrel/DcmMasterListener.h"
#include "Ambrel/DcmObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace test {

class AssocFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Lines added to the configuration file (sections of the test's own).
    virtual std::string ExtraIni() const { return {}; }

    // storescp as "STORESCP" on the peer port, writing into <folder>/in.
    std::unique_ptr<netpeers::Process> StartStorescp();
    int RunScu(const std::vector<std::string>& argv, const std::string& log);
    // A C-STORE request of a small CT image made into <folder>/<name>.dcm; true when
    // every step worked.
    bool CtStoreMessage(CDcmObject& image, const std::string& name, const std::string& sopInstanceUid);

    std::string folder;
    int listenPort = 0;
    int peerPort = 0;
    CDcmApp app;
};

// A text value of the object, empty when it has none.
CString Text(CDcmObject& object, unsigned long tag);

// Sends the request on the association and expects a response with status 0.
void ExpectSuccessfulExchange(CDcmAssoc& assoc, CDcmObject& request);

// Stops a master listener and joins the thread running its loop, at the latest when
// it goes out of scope (so that a failed assertion leaves no thread behind).
class ListenerStop {
public:
    ListenerStop(CDcmMasterListener& master, std::thread& loop) : m_master(master), m_loop(loop) {}
    ~ListenerStop() { Now(); }
    ListenerStop(const ListenerStop&) = delete;
    ListenerStop& operator=(const ListenerStop&) = delete;
    void Now() const
    {
        m_master.StopListen();
        if (m_loop.joinable())
            m_loop.join();
    }

private:
    CDcmMasterListener& m_master;
    std::thread& m_loop;
};

} // namespace test
