// What ties a browser sign-in to the link that ends it: a random "state" that the sign-in page
// address carries and the link must bring back, and a PKCE verifier whose SHA-256 challenge the
// address carries, so that an authorization code in the link is worth nothing without this
// instance. Holds secrets: never log it. A value made fresh for each sign-in; any thread.
#pragma once

#include <QString>
#include <QUrl>

namespace tessaroy::account {

struct SignInBinding {
    QString state;
    QString codeVerifier;

    static SignInBinding fresh();
    // base64url of the verifier's SHA-256, as the challenge method "s256" defines it.
    QString codeChallenge() const;
    // The sign-in page with "state", "code_challenge" and "code_challenge_method" added to its
    // query; the page's own items stay as they were.
    QUrl appliedTo(const QUrl& signInPage) const;
};

} // namespace tessaroy::account
