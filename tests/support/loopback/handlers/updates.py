"""The update server: the files of a folder the test fills (the signed list of programs,
its signature and the programs), served under "updates/".

Knobs:
    updates.folder=PATH   the folder served (nothing is served without it)
"""

import os
import sys

core_module = sys.modules.get('__main__')
Reply = core_module.Reply


def update_file(request):
    folder = request.server.knobs.get('updates.folder')
    name = request.path[len('updates/'):]
    if not folder or not name or '/' in name or name.startswith('.'):
        return Reply(404, note='no such file')
    try:
        with open(os.path.join(folder, name), 'rb') as f:
            body = f.read()
    except OSError:
        return Reply(404, note='no such file')
    return Reply(200, body, [('Content-Type', 'application/octet-stream')], 'served')


def register(server):
    server.route('GET', 'updates/*', update_file)
