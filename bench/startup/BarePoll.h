#pragma once

#include <string>

// The least a client of the gateway pays to stay current: one TLS 1.2 connection to a gateway
// on 127.0.0.1, its persistent start, then a "*" poll every intervalMs (or as soon after as the
// gateway is ready again). Whatever the polls bring is read and dropped. Runs on a thread of its
// own until the process ends; the gateway's certificate must be the one in certificateFile.
// Credentials are those of the gateway test peer's defaults.
void startBarePoll(int port, const std::string &certificateFile, int intervalMs);
