#pragma once

#include <cstdint>

// The yardstick of the port probe: one non-blocking connect() to 127.0.0.1:port, waited
// for with poll() up to timeoutMs; true when it connected. Plain C calls, one socket.
bool connectOnce(uint16_t port, int timeoutMs);
