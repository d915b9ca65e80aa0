// The SASL messages byte for byte, the choice of a token mechanism, and a refused token's reason.
#include "mail/sasl.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

// The length comes from the std::string, so NUL bytes survive: "\0alice\0pass word"s gives 16
// bytes, where a bare char pointer would stop at the first NUL.
QByteArray Bytes(const std::string& bytes) {
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

TEST(SaslInitialResponse, IsWhatTheRfcsShow) {
    EXPECT_EQ(SaslInitialResponse(TSaslMechanism::Plain, "alice", "pass word"),
              Bytes("\0alice\0pass word"s));
    // RFC 7628 section 4.1, without the optional host and port.
    EXPECT_EQ(SaslInitialResponse(TSaslMechanism::OAuthBearer, "user@example.com", "vF9dft4qmT"),
              Bytes("n,a=user@example.com,\x01"
                    "auth=Bearer vF9dft4qmT\x01\x01"s));
    // A comma ends a field of this header, so a name's own comma and equals sign are escaped:
    // "a,b=c" becomes "a=2Cb=3Dc".
    EXPECT_EQ(SaslInitialResponse(TSaslMechanism::OAuthBearer, "a,b=c", "t"),
              Bytes("n,a=a=2Cb=3Dc,\x01"
                    "auth=Bearer t\x01\x01"s));
    // The literal is split after \x01 because a hex escape takes every hex digit that follows, and
    // the "a" of "auth" is one.
    EXPECT_EQ(SaslInitialResponse(TSaslMechanism::XOAuth2, "someuser@example.com", "ya29.vF9dft4"),
              Bytes("user=someuser@example.com\x01"
                    "auth=Bearer ya29.vF9dft4\x01\x01"s));
}

TEST(ChooseTokenMechanism, PrefersTheStandardOne) {
    // The offer's order and letter case do not matter: OAUTHBEARER wins though listed last, after
    // a lowercase xoauth2.
    EXPECT_EQ(ChooseTokenMechanism({"PLAIN", "xoauth2", "OAUTHBEARER"}),
              TSaslMechanism::OAuthBearer);
    EXPECT_EQ(ChooseTokenMechanism({"PLAIN", "XOAUTH2"}), TSaslMechanism::XOAuth2);
    EXPECT_EQ(ChooseTokenMechanism({"PLAIN", "LOGIN"}), std::nullopt);
}

TEST(TokenRefusalReason, ReadsTheChallenge) {
    const auto challenge = [](const QByteArray& text) { return text.toBase64(); };
    EXPECT_EQ(TokenRefusalReason(
                  challenge(R"({"status":"invalid_token","scope":"https://mail.google.com/"})")),
              "invalid_token (scope https://mail.google.com/)");
    EXPECT_EQ(TokenRefusalReason(challenge(R"({"status":"401","schemes":"bearer"})")), "401");
    EXPECT_EQ(TokenRefusalReason(challenge("not json")), "not json");
    // Text that does not decode gives an empty reason, while decoded text that is not JSON is
    // returned whole.
    EXPECT_EQ(TokenRefusalReason("not base64!"), "");
}

}  // namespace
