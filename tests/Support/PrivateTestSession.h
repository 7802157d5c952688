// Whether this test runs inside the private services of scripts/with-test-services (its own D-Bus
// session and throw-away keyring). Tests whose program uses the real secret item names refuse
// to run anywhere else, so a developer's stored sign-in is never touched. Any thread.
#pragma once

namespace tessaroy::test {

bool insidePrivateTestSession();

} // namespace tessaroy::test
