"""The electronic-filing exchanges: the upload of a filing copy (HTTPS PUT, or FTPS STOR
through the core's FTPS listeners), the status request and the marketing source code.

Knobs (L is a listener):
    L.status=N          the status the next upload (PUT) to listener L gets (201 when none)
    status.http=N       the HTTP status of the next status reply (200 when none)
    status.reply=TEXT   the body of the next status reply ("STATUS:" when none is queued)
    sourcecode.http=N   the HTTP status of the next source-code reply (200 when none)
    sourcecode.code=X   the code the next source-code reply carries ("LOOPBACK01" by default)
    sourcecode.header=H the whole header value instead (no marker at all when empty)
"""

import sys

core_module = sys.modules.get('__main__')
Reply = core_module.Reply

# The folders of the twelve number ranges, as every upload server has them.
RANGE_FOLDERS = ['07_SSNRANGE%02d_FNL' % n for n in range(1, 13)]


def upload(request):
    status = int(request.server.knobs.take(request.listener + '.status', '201'))
    if 200 <= status < 300:
        request.server.store(request.listener, request.path, request.body)
        return Reply(status, note='stored')
    return Reply(status, note='rejected')


def status(request):
    code = int(request.server.knobs.take('status.http', '200'))
    return Reply(code, request.server.knobs.take('status.reply', 'STATUS:'), [('Content-Type', 'text/plain')])


def source_code(request):
    knobs = request.server.knobs
    header = knobs.take('sourcecode.header')
    if header is None:
        header = 'SOURCE CODE BEGIN|%s|SOURCE CODE END' % knobs.take('sourcecode.code', 'LOOPBACK01')
    code = int(knobs.take('sourcecode.http', '200'))
    return Reply(code, 'ok', [('X-Code', header)] if header else [])


def register(server):
    server.ftp_folders.extend(RANGE_FOLDERS)
    server.route('PUT', '*', upload, account=True)
    server.route('POST', 'secure_ef/2007/dl07efstatus_consumer.asp', status)
    server.route('GET', 's_state_download/SourceCode.asp', source_code)
