"""The download services: the two W-2 services (OFX over HTTPS, and the same OFX inside
a SOAP 1.1 envelope) and the capital-gains service.

The W-2 services take the PIN "4321" (any SSN); the capital-gains service takes the
login "gk-user" with the password "gk-pass", both as the connection's account and in
the request. A wrong one gets the service's refusal (code 15500) in a 200 reply.

Knobs:
    w2.reply_file=PATH     the OFX reply to send (the <OFX> element; the SOAP service wraps it)
    w2.error=CODE          the next reply carries this service error code ...
    w2.message=TEXT        ... with this message ("Service error" by default)
    w2.truncate=N          the next reply is cut after N bytes
    w2.nolength=1          the next reply has no Content-Length (the connection closes)
    w2.status=N            the next reply's status
    gk.reply_file=PATH     the capital-gains reply to send
    gk.message=TEXT        the next reply is the service's refusal with this message
    gk.status=N            the next reply's status
    gk.nolength=1          the next reply has no Content-Length
"""

import re
import sys

core_module = sys.modules.get('__main__')
Reply = core_module.Reply

W2_PIN = '4321'
GK_USER, GK_PASSWORD = 'gk-user', 'gk-pass'

DEFAULT_W2 = ('<OFX><TAXW2MSGSRSV1><TAXW2TRNRS><STATUS><CODE>0</CODE></STATUS><TAXW2RS><TAXW2_V200>'
              '<EMPLOYER><FEDIDNUMBER>12-3456789</FEDIDNUMBER><NAME1>Loopback Employer</NAME1></EMPLOYER>'
              '<EMPLOYEE><SSN>123-45-6789</SSN></EMPLOYEE><WAGES>1000.00</WAGES>'
              '</TAXW2_V200></TAXW2RS></TAXW2TRNRS></TAXW2MSGSRSV1></OFX>')

DEFAULT_GAINS = ('<OFX><TAX1099MSGSRSV1><TAX1099TRNRS><STATUS><CODE>0</CODE></STATUS><TAX1099RS>'
                 '<PROCDET_V100><DTAQD>20050301</DTAQD><DTSALE>20070615</DTSALE><NUMSHRS>100</NUMSHRS>'
                 '<SECNAME>EXAMPLE HOLDINGS CORP (EXH)</SECNAME><COSTBASIS>1234.56</COSTBASIS>'
                 '<SALESPR>2000.5</SALESPR><LONGSHORT>LONG</LONGSHORT></PROCDET_V100>'
                 '</TAX1099RS></TAX1099TRNRS></TAX1099MSGSRSV1></OFX>')


def element(body, name):
    found = re.search(rb'<' + name + rb'(?:\s[^>]*)?>([^<]*)</' + name + rb'>', body)
    return found.group(1).decode('latin-1') if found else None


def read_file(path, default):
    if not path:
        return default
    with open(path, encoding='latin-1') as f:
        return f.read()


def refusal(code, message):
    return ('<OFX><SIGNONMSGSRSV1><SONRS><STATUS><CODE>%s</CODE><SEVERITY>ERROR</SEVERITY>'
            '<MESSAGE>%s</MESSAGE></STATUS></SONRS></SIGNONMSGSRSV1></OFX>' % (code, message))


def send(request, prefix, status, body, content_type, note):
    knobs = request.server.knobs
    status = int(knobs.take(prefix + '.status', str(status)))
    truncate = knobs.take(prefix + '.truncate')
    data = body.encode('latin-1')
    if truncate is not None:
        data = data[:int(truncate)]
    reply = Reply(status, data, [('Content-Type', content_type)], note)
    if knobs.take(prefix + '.nolength'):
        reply.send_length = False
    return reply


def w2_reply(request, ofx_in_soap):
    knobs = request.server.knobs
    pin = element(request.body, b'USERPASS')
    error = knobs.take('w2.error')
    if error is None and pin != W2_PIN:
        error = '15500'
    if error is not None:
        ofx = refusal(error, knobs.take('w2.message', 'Service error'))
        note = 'refused ' + error
    else:
        ofx = read_file(knobs.get('w2.reply_file'), DEFAULT_W2)
        ofx = ofx[ofx.find('<OFX'):]
        note = 'w2s'
    if not ofx_in_soap:
        return send(request, 'w2', 200, '<?xml version="1.0" encoding="utf-8"?>\r\n' + ofx, 'application/x-ofx', note)
    envelope = ('<?xml version="1.0" encoding="utf-8"?>\r\n'
                '<soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/"><soap:Body>'
                '<doOFXResponse xmlns="urn:loopback:w2">%s</doOFXResponse></soap:Body></soap:Envelope>' % ofx)
    return send(request, 'w2', 200, envelope, 'text/xml; charset=utf-8', note)


def w2express(request):
    return w2_reply(request, False)


def paylocity(request):
    # The SOAP action names the sign-on namespace; the user is "company^user".
    action = request.headers.get('SOAPAction', '')
    user = element(request.body, b'USERID') or ''
    if not action.endswith('/doOFX"') or '^' not in user:
        return Reply(500, 'bad request', note='bad soap')
    return w2_reply(request, True)


def gainskeeper(request):
    knobs = request.server.knobs
    message = knobs.take('gk.message')
    body_user, body_password = element(request.body, b'USERID'), element(request.body, b'USERPASS')
    if message is None and (request.user, request.password, body_user, body_password) != \
            (GK_USER, GK_PASSWORD, GK_USER, GK_PASSWORD):
        message = 'Invalid Login or Password'
    if message is not None:
        return send(request, 'gk', 200, refusal('15500', message), 'application/x-ofx', 'refused')
    return send(request, 'gk', 200, read_file(knobs.get('gk.reply_file'), DEFAULT_GAINS), 'application/x-ofx',
                'gains')


def register(server):
    server.route('POST', 'xmlb2b_router.dll', w2express)
    server.route('POST', 'escher/brelix/w2brelix.asmx', paylocity)
    server.route('POST', 'escher2000/brelix/w2brelix.asmx', paylocity)
    server.route('POST', 'ofx2.aspx', gainskeeper)
