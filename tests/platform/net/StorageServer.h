// A storage stand-in (moto_server) on a free local port, made ready by the
// setup script: the bucket and, for the signature-checking mode, a user
// whose key pair is printed by the script.
#pragma once

#include "TestProcess.h"

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

inline constexpr const char* kBucket = "pd-levels";

// A storage stand-in on a free local port, made ready by the setup script.
struct StorageServer {
    TestProcess process;
    std::string endpoint;
    std::string setupOutput;
    std::string failure;

    void start(bool checkSignatures)
    {
        // A free port can be taken by a test running beside this one: try again.
        constexpr int kAttempts = 3;
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            const int port = freePort();
            endpoint = "http://127.0.0.1:" + std::to_string(port);
            std::vector<std::string> env;
            // The setup script's four calls are the only ones let through unsigned.
            if (checkSignatures) env.push_back("INITIAL_NO_AUTH_ACTION_COUNT=4");
            process.stop();
            if (!process.start({"moto_server", "-H", "127.0.0.1", "-p", std::to_string(port)}, env)) {
                failure = "moto_server did not start";
                return;
            }
            if (waitForPort(port, std::chrono::seconds(20)) && process.running()) {
                failure.clear();
                return;
            }
            failure = "moto_server did not listen on " + endpoint;
        }
    }

    void prepare(bool withUser)
    {
        if (!failure.empty()) return;
        setupOutput = runCapture(
            "python3 " + std::string(PLANDREL_SOURCE_DIR) + "/tests/platform/net/storage_setup.py " +
            endpoint + " " + kBucket + (withUser ? " --user" : ""));
        if (setupOutput.empty()) failure = "storage setup script failed at " + endpoint;
    }
};

// The two stand-ins the storage tests share: one that checks signatures, with
// the key pair of the user the setup script made, and one in the default
// mode, which looks at access lists only (anonymous reads possible).
struct StorageSandbox {
    static constexpr std::size_t kKeyIdLength = 20;

    StorageServer checked, plain;
    std::string keyId, secret;

    void start()
    {
        checked.start(true);
        plain.start(false);
        checked.prepare(true);
        plain.prepare(false);
        std::istringstream keys(checked.setupOutput);
        keys >> keyId >> secret;
    }

    // What keeps the sandbox from serving, or empty when it is ready.
    std::string problem() const
    {
        if (!checked.failure.empty()) return checked.failure;
        if (!plain.failure.empty()) return plain.failure;
        if (keyId.size() != kKeyIdLength) return "the setup script gave no key pair: " + checked.setupOutput;
        return {};
    }
};

} // namespace testing_support
