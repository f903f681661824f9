#pragma once

// A self-signed certificate for 127.0.0.1 with its key, made for the tests only: a client that
// checks certificates must refuse it.

namespace SelfSigned {

inline constexpr char Certificate[] = R"(-----BEGIN CERTIFICATE-----
MIIBfzCCASWgAwIBAgIUJuhht6HIYShSiAAYpgm/VN0PTeMwCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIxMDEyNDYxNVoYDzIxMjYxMTE2
MTI0NjE1WjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAAQyu6nJukKJjBIYwd9bJd6sEta1x/wqMu78N63NnkkMNQ93mOmrEFC6
yJnyaGdc9uSYERby4sHPqnmptojKohtJo1MwUTAdBgNVHQ4EFgQU/YaRx/04ntS7
inDJzs7Gkpe37BkwHwYDVR0jBBgwFoAU/YaRx/04ntS7inDJzs7Gkpe37BkwDwYD
VR0TAQH/BAUwAwEB/zAKBggqhkjOPQQDAgNIADBFAiEAxflD+ryZAaZ/B7pS26Ig
XDUt8+bMOEOLHdX+6LpcdrsCIBlBAhkPMxkiblOUHYJgMYJjKG+LjNbgDBruvZzA
AqjF
-----END CERTIFICATE-----)";

inline constexpr char Key[] = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgtyTwa3htR3LHxRb3
iJocZWOteMeJDbgHDLpqvPbfDzuhRANCAAQyu6nJukKJjBIYwd9bJd6sEta1x/wq
Mu78N63NnkkMNQ93mOmrEFC6yJnyaGdc9uSYERby4sHPqnmptojKohtJ
-----END PRIVATE KEY-----)";

} // namespace SelfSigned
