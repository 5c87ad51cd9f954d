"""Peers a client must not trust, and proxies.

Listeners:
    ftps_untrusted    FTPS with a certificate signed by an authority no client trusts
    ftps_expired      FTPS with a certificate of the test authority that has expired
    https_expired     HTTPS with the same expired certificate
    proxy_tunnel      an HTTP proxy that only tunnels: CONNECT to a port of 127.0.0.1 is
                      answered 200 and the bytes are relayed both ways; any other request
                      is answered 405
    proxy_answers     an HTTP proxy that answers everything itself, as a hostile one would

The proxies record every request: method CONNECT (path "host:port") or the method the
client asked for (path the whole address it asked for, body what it sent, auth the
account it carried in an Authorization header or in the address).

Knobs:
    proxy_answers.status=N    the status of its answer to a request other than CONNECT (226)
    proxy_answers.connect=N   its answer to CONNECT (200): with a 2xx it then reads what the
                              client sends, and answers "HTTP/1.1 201 Created" in clear
"""

import base64
import socket
import sys
import threading
import urllib.parse

core_module = sys.modules.get('__main__')


def read_head(connection):
    """The request line and header lines (a dict of lower-case names), and any bytes after them."""
    data = b''
    while b'\r\n\r\n' not in data:
        chunk = connection.recv(4096)
        if not chunk:
            return None, {}, b''
        data += chunk
        if len(data) > 65536:
            return None, {}, b''
    head, _, rest = data.partition(b'\r\n\r\n')
    lines = head.decode('latin-1').split('\r\n')
    headers = {}
    for line in lines[1:]:
        name, _, value = line.partition(':')
        headers[name.strip().lower()] = value.strip()
    return lines[0], headers, rest


def read_request(connection):
    """The method, the target, the header lines and the bytes after them; no method when none came."""
    line, headers, rest = read_head(connection)
    if not line:
        return None, None, {}, b''
    method, _, remainder = line.partition(' ')
    return method, remainder.rsplit(' ', 1)[0], headers, rest


def account(headers, target):
    """The "user:password" a request carried, in its Authorization header or its address."""
    value = headers.get('authorization', '')
    if value.lower().startswith('basic '):
        try:
            return base64.b64decode(value[6:]).decode('latin-1')
        except ValueError:
            return value
    parts = urllib.parse.urlsplit(target)
    if parts.username is not None:
        return urllib.parse.unquote(parts.username) + ':' + urllib.parse.unquote(parts.password or '')
    return ''


def read_body(connection, headers, rest):
    length = int(headers.get('content-length', '0') or '0')
    if headers.get('expect', '').lower() == '100-continue':
        connection.sendall(b'HTTP/1.1 100 Continue\r\n\r\n')
    body = rest
    connection.settimeout(5)
    try:
        while len(body) < length:
            chunk = connection.recv(65536)
            if not chunk:
                break
            body += chunk
    except OSError:
        pass
    return body[:length]


def relay(source, target):
    try:
        while True:
            chunk = source.recv(65536)
            if not chunk:
                break
            target.sendall(chunk)
    except OSError:
        pass
    finally:
        try:
            target.shutdown(socket.SHUT_WR)
        except OSError:
            pass


def tunnel(connection, core):
    try:
        method, target, headers, rest = read_request(connection)
        if not method:
            return
        if method != 'CONNECT':
            body = read_body(connection, headers, rest)
            core.recorder.add('proxy_tunnel', method, target, account(headers, target), 405, body, 'not a tunnel')
            connection.sendall(b'HTTP/1.1 405 Method Not Allowed\r\nContent-Length: 0\r\nConnection: close\r\n\r\n')
            return
        host, _, port = target.rpartition(':')
        if host not in ('127.0.0.1', 'localhost') or not port.isdigit():
            core.recorder.add('proxy_tunnel', method, target, '', 403, b'', 'refused')
            connection.sendall(b'HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n')
            return
        try:
            upstream = socket.create_connection(('127.0.0.1', int(port)), timeout=10)
        except OSError:
            core.recorder.add('proxy_tunnel', method, target, '', 502, b'', 'no server')
            connection.sendall(b'HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n')
            return
        upstream.settimeout(None)
        core.recorder.add('proxy_tunnel', method, target, account(headers, target), 200, b'', 'tunnel')
        connection.sendall(b'HTTP/1.1 200 Connection established\r\n\r\n')
        if rest:
            upstream.sendall(rest)
        back = threading.Thread(target=relay, args=(upstream, connection), daemon=True)
        back.start()
        relay(connection, upstream)
        back.join(30)
        upstream.close()
    except OSError:
        pass
    finally:
        connection.close()


def answer(connection, core):
    knobs = core.knobs
    try:
        method, target, headers, rest = read_request(connection)
        if not method:
            return
        if method == 'CONNECT':
            status = int(knobs.take('proxy_answers.connect', '200'))
            if not 200 <= status < 300:
                core.recorder.add('proxy_answers', method, target, account(headers, target), status, b'', 'answered')
                connection.sendall(b'HTTP/1.1 %d Transfer complete\r\n\r\n' % status)
                return
            connection.sendall(b'HTTP/1.1 %d Connection established\r\n\r\n' % status)
            connection.settimeout(1)
            after = b''
            try:
                after = connection.recv(65536)
            except OSError:
                pass
            core.recorder.add('proxy_answers', method, target, account(headers, target), status, after, 'answered')
            connection.sendall(b'HTTP/1.1 201 Created\r\nContent-Length: 0\r\n\r\n')
            return
        body = read_body(connection, headers, rest)
        status = int(knobs.take('proxy_answers.status', '226'))
        core.recorder.add('proxy_answers', method, target, account(headers, target), status, body, 'answered')
        connection.sendall(b'HTTP/1.1 %d Transfer complete\r\nContent-Length: 0\r\nConnection: close\r\n\r\n' % status)
    except OSError:
        pass
    finally:
        connection.close()


def register(server):
    server.add_ftps('ftps_untrusted', 'untrusted')
    server.add_ftps('ftps_expired', 'expired')
    server.add_https('https_expired', 'expired')
    server.add_tcp('proxy_tunnel', tunnel)
    server.add_tcp('proxy_answers', answer)
