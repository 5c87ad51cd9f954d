#!/usr/bin/env bash
# Makes the certificates of the loopback test servers in the folder named by $1:
#   ca.pem                         the test authority that clients are told to trust
#   server.pem, server.key         a server on 127.0.0.1 and localhost, signed by it
#   wronghost.pem, wronghost.key   signed by it, but for another host name only
#   untrusted.pem, untrusted.key   a server on 127.0.0.1 signed by an authority no client trusts
#   expired.pem, expired.key       a server on 127.0.0.1 signed by the test authority, expired
# Certificates still valid for a day are kept, so the fixture costs nothing the second time.
set -euo pipefail

dir="$1"
mkdir -p "$dir"
cd "$dir"
if [ -f ready ] && [ -f expired.pem ] && openssl x509 -checkend 86400 -noout -in server.pem >/dev/null 2>&1; then
    exit 0
fi
rm -f ready

key() { openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out "$1" 2>/dev/null; }

authority() { # <name> <common name>
    key "$1.key"
    openssl req -x509 -new -key "$1.key" -out "$1.pem" -days 30 -subj "/CN=$2" \
        -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
}

server() { # <name> <authority> <subjectAltName> [days]
    key "$1.key"
    openssl req -new -key "$1.key" -out "$1.csr" -subj "/CN=loopback test server" 2>/dev/null
    printf 'subjectAltName=%s\nbasicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=serverAuth\n' \
        "$3" >"$1.ext"
    openssl x509 -req -in "$1.csr" -CA "$2.pem" -CAkey "$2.key" -CAcreateserial -out "$1.pem" -days "${4:-30}" \
        -extfile "$1.ext" 2>/dev/null
    rm -f "$1.csr" "$1.ext"
}

authority ca "Brelix loopback test authority"
authority other-ca "An authority nobody trusts"
server server ca "IP:127.0.0.1,DNS:localhost"
server wronghost ca "DNS:wrong.example"
server untrusted other-ca "IP:127.0.0.1,DNS:localhost"
# Its end lies a day before its start, so it has expired since yesterday.
server expired ca "IP:127.0.0.1,DNS:localhost" -1
chmod 600 ./*.key
touch ready
