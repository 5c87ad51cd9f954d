#!/usr/bin/env python3
"""The loopback test server: HTTPS and FTPS listeners on 127.0.0.1 that answer the
program's exchanges as the real servers would, take knobs from the test that started
them, and record everything they received.

Started by tests/support/LoopbackServer.cpp (one server per test program, so programs
running side by side never share knobs):

    loopback_server.py --state DIR --pki DIR --account USER:PASSWORD [--parent PID]

What it writes into the state folder:
    ports         "<listener> <port>" lines; appears (renamed into place) once every
                  listener is bound
    requests.log  one line per request, fields separated by tabs (backslash escapes):
                  number, listener, method, path, user:password, status, length, note
    bodies/<n>    the bytes request n carried
    received/<listener>/<path>   what an upload stored (only when it was accepted)

What it reads from the state folder before every request:
    knobs         "name=value" lines ("\\n", "\\r", "\\t", "\\\\" escapes); a name given
                  on several lines is a queue that take() works through. The file is read
                  again whenever its text changes, which starts every queue afresh.

Knobs of the core, per listener L:
    L.refuse_tls=1   the next connection is closed before the TLS handshake
    L.drop=1         the next request is answered by closing the connection
    L.challenge=1    the next request gets 401 with a Basic challenge, whatever it sent
    L.login=530      FTPS: the next login is refused
    L.cwd=550        FTPS: the next change of folder is refused
    L.stor=550       FTPS: the next STOR is refused before any data
    L.after=452      FTPS: the next stored file is answered 452 after its data (and dropped)
    L.trickle=N      HTTPS: the next reply's body goes out at N bytes a second (its length
                     announced), until it ends or the client hangs up
    L.silent=1       HTTPS: the next request is heard and never answered; the connection
                     stays open until the client hangs up
    L.hold=1         HTTPS: the next request's head is heard and nothing more: no "100
                     Continue", its body is not read, no answer; the connection stays open
                     until the client hangs up
The account (--account) is required by every FTPS login and by the HTTPS routes that ask for it.

Handlers: every handlers/*.py is loaded in name order and its register(server) called;
it adds routes (server.route) and listeners (server.add_https, server.add_tcp). See
handlers/efile.py for the program's electronic-filing exchanges.
"""

import argparse
import base64
import importlib.util
import logging
import os
import signal
import socket
import ssl
import sys
import threading
import time

# Handlers are loaded from the source tree, which must stay clean.
sys.dont_write_bytecode = True
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


def unescape(text):
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c == '\\' and i + 1 < len(text):
            out.append({'n': '\n', 'r': '\r', 't': '\t', '\\': '\\'}.get(text[i + 1], text[i + 1]))
            i += 2
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def escape(text):
    return (str(text).replace('\\', '\\\\').replace('\t', '\\t').replace('\n', '\\n').replace('\r', '\\r'))


class Knobs:
    def __init__(self, path):
        self.path = path
        self.lock = threading.Lock()
        self.text = None
        self.queues = {}

    def _reload(self):
        try:
            with open(self.path, encoding='utf-8') as f:
                text = f.read()
        except FileNotFoundError:
            text = ''
        if text != self.text:
            self.text = text
            self.queues = {}
            for line in text.splitlines():
                if line.startswith('#') or '=' not in line:
                    continue
                name, value = line.split('=', 1)
                self.queues.setdefault(name.strip(), []).append(unescape(value))

    def take(self, name, default=None):
        """The next value of a queue, used up."""
        with self.lock:
            self._reload()
            queue = self.queues.get(name)
            return queue.pop(0) if queue else default

    def get(self, name, default=None):
        """The next value of a queue, left in place."""
        with self.lock:
            self._reload()
            queue = self.queues.get(name)
            return queue[0] if queue else default


class Recorder:
    def __init__(self, state):
        self.state = state
        self.lock = threading.Lock()
        self.count = 0
        os.makedirs(os.path.join(state, 'bodies'), exist_ok=True)

    def add(self, listener, method, path, auth='', status=0, body=b'', note=''):
        with self.lock:
            self.count += 1
            number = self.count
            with open(os.path.join(self.state, 'bodies', str(number)), 'wb') as f:
                f.write(body)
            fields = [number, listener, method, path, auth, status, len(body), note]
            with open(os.path.join(self.state, 'requests.log'), 'a', encoding='utf-8') as f:
                f.write('\t'.join(escape(x) for x in fields) + '\n')
            return number


class Request:
    """What a route sees of one HTTPS request."""

    def __init__(self, server, listener, method, path, query, headers, body, user, password):
        self.server = server
        self.listener = listener
        self.method = method
        self.path = path  # without the leading '/' and the query
        self.query = query
        self.headers = headers
        self.body = body
        self.user = user
        self.password = password


class Reply:
    def __init__(self, status=200, body=b'', headers=None, note=''):
        self.status = status
        self.body = body.encode('latin-1') if isinstance(body, str) else body
        self.headers = headers or []
        self.note = note
        # False: no Content-Length; the body ends when the connection closes.
        self.send_length = True
        # More than 0: the body goes out at this many bytes a second.
        self.trickle = 0


class Handler(BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'

    def log_message(self, *args):
        pass

    def _auth(self):
        value = self.headers.get('Authorization', '')
        if value.lower().startswith('basic '):
            try:
                user, _, password = base64.b64decode(value[6:]).decode('latin-1').partition(':')
                return user, password
            except ValueError:
                pass
        return '', ''

    def _path(self):
        path, _, query = self.path.partition('?')
        return path.lstrip('/'), query

    def _refuse(self, status, note, close=False):
        core = self.server.core
        user, password = self._auth()
        path, _ = self._path()
        core.recorder.add(self.server.name, self.command, path, user + ':' + password if user else '', status, b'', note)
        self.send_response(status)
        if status == 401:
            self.send_header('WWW-Authenticate', 'Basic realm="loopback"')
        self.send_header('Content-Length', '0')
        if close:
            self.send_header('Connection', 'close')
            self.close_connection = True
        self.end_headers()

    def _precheck(self):
        """Drops, challenges and the account, before any of the body is read."""
        if self._checked is not None:
            return self._checked
        core, name = self.server.core, self.server.name
        self._checked = False
        if core.knobs.take(name + '.drop'):
            path, _ = self._path()
            core.recorder.add(name, self.command, path, '', 0, b'', 'dropped')
            self.close_connection = True
            return False
        if core.knobs.take(name + '.hold'):
            path, _ = self._path()
            core.recorder.add(name, self.command, path, '', 0, b'', 'held')
            self._hold()
            return False
        if core.knobs.take(name + '.challenge'):
            self._refuse(401, 'challenged', close=True)
            return False
        path, _ = self._path()
        self._route = core.find_route(self.command, path)
        if self._route and self._route[1] and self._auth() != core.account:
            self._refuse(401, 'no account', close=True)
            return False
        self._checked = True
        return True

    def handle_expect_100(self):
        if not self._precheck():
            return False
        return super().handle_expect_100()

    def handle_one_request(self):
        self._checked = None
        super().handle_one_request()

    def _serve(self):
        core = self.server.core
        if not self._precheck():
            return
        length = int(self.headers.get('Content-Length', '0') or '0')
        if length < 0 or length > 64 << 20:
            self._refuse(413, 'too large', close=True)
            return
        body = self.rfile.read(length) if length else b''
        if len(body) != length:
            self.close_connection = True
            return
        path, query = self._path()
        user, password = self._auth()
        if core.knobs.take(self.server.name + '.silent'):
            core.recorder.add(self.server.name, self.command, path, user + ':' + password if user else '', 0, body,
                              'silent')
            self._hold()
            return
        request = Request(core, self.server.name, self.command, path, query, self.headers, body, user, password)
        reply = self._route[0](request) if self._route else Reply(404, note='no route')
        reply.trickle = int(core.knobs.take(self.server.name + '.trickle', str(reply.trickle)))
        core.recorder.add(self.server.name, self.command, path, user + ':' + password if user else '', reply.status,
                          body, reply.note)
        self.send_response(reply.status)
        for name, value in reply.headers:
            self.send_header(name, value)
        if reply.send_length:
            self.send_header('Content-Length', str(len(reply.body)))
        else:
            self.send_header('Connection', 'close')
            self.close_connection = True
        self.end_headers()
        if reply.trickle > 0:
            self._trickle(reply.body, reply.trickle)
        else:
            self.wfile.write(reply.body)

    def _hold(self):
        """Says nothing until the client hangs up (or ten minutes have passed)."""
        self.close_connection = True
        until = time.monotonic() + 600
        while time.monotonic() < until:
            try:
                if not self.connection.recv(1):
                    return
            except socket.timeout:
                continue
            except (OSError, ValueError):
                return

    def _trickle(self, body, rate):
        for i in range(len(body)):
            try:
                self.wfile.write(body[i:i + 1])
                self.wfile.flush()
            except OSError:
                break
            time.sleep(1.0 / rate)
        self.close_connection = True

    do_GET = _serve
    do_POST = _serve
    do_PUT = _serve


class HttpsListener(ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, core, name, certificate):
        super().__init__(('127.0.0.1', 0), Handler)
        self.core = core
        self.name = name
        self.context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        self.context.load_cert_chain(os.path.join(core.pki, certificate + '.pem'),
                                     os.path.join(core.pki, certificate + '.key'))

    def finish_request(self, request, client_address):
        if self.core.knobs.take(self.name + '.refuse_tls'):
            self.core.recorder.add(self.name, 'TLS', '', '', 0, b'', 'refused')
            request.close()
            return
        try:
            request.settimeout(30)
            connection = self.context.wrap_socket(request, server_side=True)
        except (ssl.SSLError, OSError) as error:
            self.core.recorder.add(self.name, 'TLS', '', '', 0, b'', 'handshake failed: ' + str(error))
            return
        try:
            self.RequestHandlerClass(connection, client_address, self)
        except (ssl.SSLError, OSError):
            pass
        finally:
            try:
                connection.close()
            except OSError:
                pass


class Core:
    def __init__(self, state, pki, account):
        self.state = state
        self.pki = pki
        self.account = tuple(account.split(':', 1)) if ':' in account else (account, '')
        self.knobs = Knobs(os.path.join(state, 'knobs'))
        self.recorder = Recorder(state)
        self.routes = []
        self.ports = {}
        self.https = {}
        self.tcp = {}
        self.ftps = {}
        self.ftp_folders = []

    # ---- what handlers call ----
    def route(self, method, path, function, account=False):
        """Routes method and path (no leading '/'; case ignored; a trailing '*' matches any rest,
        the longest such prefix winning over shorter ones, an exact path over them all). With
        account, a request without the server's account is answered 401 before its body is read.
        function(Request) returns a Reply."""
        self.routes.append((method.upper(), path.lower(), function, account))

    def add_https(self, name, certificate='server'):
        self.https[name] = certificate

    def add_ftps(self, name, certificate='server'):
        self.ftps[name] = certificate

    def add_tcp(self, name, on_connect):
        """A plain TCP listener; on_connect(socket, core) runs for each connection, on its own thread."""
        self.tcp[name] = on_connect

    def store(self, listener, path, data):
        target = os.path.join(self.state, 'received', listener, *[p for p in path.split('/') if p not in ('', '.', '..')])
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, 'wb') as f:
            f.write(data)

    def find_route(self, method, path):
        """(function, account) of the route that serves a request, or None."""
        path = path.lower()
        best, best_length = None, -1
        for m, p, function, account in self.routes:
            if m != method.upper():
                continue
            if p == path:
                return function, account
            if p.endswith('*') and path.startswith(p[:-1]) and len(p) > best_length:
                best, best_length = (function, account), len(p)
        return best

    # ---- start-up ----
    def start(self):
        for name, certificate in self.https.items():
            listener = HttpsListener(self, name, certificate)
            self.ports[name] = listener.server_address[1]
            threading.Thread(target=listener.serve_forever, daemon=True).start()
        for name, on_connect in self.tcp.items():
            self.ports[name] = self._start_tcp(name, on_connect)
        if self.ftps:
            self._start_ftps()
        # A port nothing listens on: connections to it are refused.
        closed = socket.socket()
        closed.bind(('127.0.0.1', 0))
        self.ports['closed'] = closed.getsockname()[1]
        closed.close()
        temporary = os.path.join(self.state, 'ports.tmp')
        with open(temporary, 'w') as f:
            for name, port in sorted(self.ports.items()):
                f.write('%s %d\n' % (name, port))
        os.rename(temporary, os.path.join(self.state, 'ports'))

    def _start_tcp(self, name, on_connect):
        listener = socket.socket()
        listener.bind(('127.0.0.1', 0))
        listener.listen(16)

        def accept():
            while True:
                connection, _ = listener.accept()
                threading.Thread(target=on_connect, args=(connection, self), daemon=True).start()

        threading.Thread(target=accept, daemon=True).start()
        return listener.getsockname()[1]

    def _start_ftps(self):
        from pyftpdlib.authorizers import AuthenticationFailed, DummyAuthorizer
        from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler
        from pyftpdlib.ioloop import IOLoop
        from pyftpdlib.servers import FTPServer

        logging.getLogger('pyftpdlib').setLevel(logging.CRITICAL)
        core = self
        ioloop = IOLoop()

        class Authorizer(DummyAuthorizer):
            def validate_authentication(self, username, password, handler):
                if core.knobs.take(handler.listener + '.login'):
                    raise AuthenticationFailed('Login refused.')
                if (username, password) != core.account:
                    raise AuthenticationFailed('Login incorrect.')

        class Transfer(TLS_DTPHandler):
            def readable(self):
                # A client may start the data connection's handshake before its STOR;
                # the library would take those bytes for a hang-up.
                if self._ssl_accepting:
                    return True
                return super().readable()

            def close(self):
                if not self._closed and self.receive and self.file_obj is not None:
                    channel = self.cmd_channel
                    path = channel.fs.fs2ftp(self.file_obj.name)
                    stored = self.file_obj.name
                    if self._resp and self._resp[0].startswith('226'):
                        after = core.knobs.take(channel.listener + '.after')
                        if after:
                            self._resp = ('%s Requested action aborted: the file was not kept.' % after,
                                          self._resp[1])
                    status = int(self._resp[0][:3]) if self._resp else 426
                    super().close()
                    with open(stored, 'rb') as f:
                        data = f.read()
                    if status not in (226, 250):
                        os.remove(stored)
                    core.recorder.add(channel.listener, 'STORED', path.lstrip('/'), channel.username + ':', status,
                                      data)
                    return
                super().close()

        for name, certificate in self.ftps.items():
            root = os.path.join(self.state, 'received', name)
            os.makedirs(root, exist_ok=True)
            for folder in self.ftp_folders:
                os.makedirs(os.path.join(root, folder), exist_ok=True)
            authorizer = Authorizer()
            authorizer.add_user(self.account[0], self.account[1], root, perm='elw')

            class Control(TLS_FTPHandler):
                listener = name
                certfile = os.path.join(self.pki, certificate + '.pem')
                keyfile = os.path.join(self.pki, certificate + '.key')
                tls_control_required = True
                tls_data_required = True
                dtp_handler = Transfer
                banner = 'loopback FTPS ready'

                def pre_process_command(self, line, cmd, arg):
                    shown = '' if cmd == 'PASS' else (arg or '')
                    core.recorder.add(self.listener, cmd, shown)
                    super().pre_process_command(line, cmd, arg)

                def ftp_CWD(self, path):
                    code = core.knobs.take(self.listener + '.cwd')
                    if code:
                        self.respond('%s Failed to change folder.' % code)
                        return
                    return super().ftp_CWD(path)

                def ftp_STOR(self, file, mode='w'):
                    code = core.knobs.take(self.listener + '.stor')
                    if code:
                        self.respond('%s Not allowed to store the file.' % code)
                        return
                    return super().ftp_STOR(file, mode)

            Control.authorizer = authorizer
            server = FTPServer(('127.0.0.1', 0), Control, ioloop=ioloop)
            self.ports[name] = server.address[1]
        threading.Thread(target=ioloop.loop, daemon=True).start()


def load_handlers(core):
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'handlers')
    for file in sorted(os.listdir(folder)):
        if not file.endswith('.py') or file.startswith('_'):
            continue
        spec = importlib.util.spec_from_file_location('loopback_handler_' + file[:-3], os.path.join(folder, file))
        module = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(module)
        module.register(core)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--state', required=True)
    parser.add_argument('--pki', required=True)
    parser.add_argument('--account', required=True)
    parser.add_argument('--parent', type=int, default=0)
    args = parser.parse_args()

    signal.signal(signal.SIGTERM, lambda *_: os._exit(0))
    core = Core(args.state, args.pki, args.account)
    # The core's own listeners: two servers of each kind (primary and backup), and two
    # whose certificates a client must refuse.
    core.add_https('https_a')
    core.add_https('https_b')
    core.add_https('https_untrusted', 'untrusted')
    core.add_https('https_wronghost', 'wronghost')
    core.add_ftps('ftps_a')
    core.add_ftps('ftps_b')
    load_handlers(core)
    core.start()
    # Never outlive the test program that started the server.
    while True:
        time.sleep(0.2)
        if args.parent and os.getppid() != args.parent:
            os._exit(0)


if __name__ == '__main__':
    sys.exit(main())
