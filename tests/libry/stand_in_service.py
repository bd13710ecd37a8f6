#!/usr/bin/env python3
"""Stand-in for the sign-in, account and assistant services, for libry's tests.

Listens on 127.0.0.1 only, on two ports: the services themselves and a second
origin that tests use as the target of cross-origin redirects. Writes "<main> <other>"
to the port file once both listen. Every request is recorded; tests read the record
and script faults through the /_control endpoints.

Paths: "/login" and "/oauth2/token" (sign-in service), "/account/..." (account API),
"/assistant/..." (assistant API), "/upload/<id>" (dataset storage).
"""

import argparse
import base64
import hashlib
import json
import os
import secrets
import socket
import struct
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, unquote, urlencode, urlsplit

LOCK = threading.Lock()
STOP = threading.Event()
STATE = {}


def reset_state():
    STATE.clear()
    STATE.update({
        "requests": [],
        "codes": {},
        "access": {},
        "refresh": {},
        "scripts": {},
        "login_mode": "ok",
        "pkce_verified": 0,
        "logins": [],
        "refresh_grants": 0,
        "rounds": {},
        "proposal": {"gain": 2.5, "mode": "soft"},
        "conversations": [{"id": "c1"}, {"id": "c2"}],
    })


def b64url(data):
    return base64.urlsafe_b64encode(data).rstrip(b"=").decode()


def issue_tokens(user, expires_in=3600):
    access = "at-" + secrets.token_hex(12)
    refresh = "rt-" + secrets.token_hex(12)
    STATE["access"][access] = user
    STATE["refresh"][refresh] = user
    payload = {"cognito:username": user, "email": user + "@example.invalid"}
    id_token = ".".join([b64url(b'{"alg":"none"}'), b64url(json.dumps(payload).encode()), "sig"])
    return {"id_token": id_token, "access_token": access, "refresh_token": refresh,
            "token_type": "Bearer", "expires_in": expires_in}


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        self.handle_any("GET")

    def do_POST(self):
        self.handle_any("POST")

    def do_PUT(self):
        self.handle_any("PUT")

    def do_PATCH(self):
        self.handle_any("PATCH")

    # -- plumbing -----------------------------------------------------------------
    def reply(self, status, body=b"", content_type="application/json", headers=None):
        if isinstance(body, (dict, list)):
            body = json.dumps(body).encode()
        elif isinstance(body, str):
            body = body.encode()
        self.send_response(status)
        if body or status not in (204, 304):
            self.send_header("Content-Type", content_type)
        for k, v in (headers or {}).items():
            self.send_header(k, v)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if body:
            self.wfile.write(body)

    def read_body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length > 0 else b""

    def bearer_user(self):
        auth = self.headers.get("Authorization", "")
        if not auth.startswith("Bearer "):
            return None
        return STATE["access"].get(auth[len("Bearer "):])

    def handle_any(self, method):
        split = urlsplit(self.path)
        path, query = split.path, parse_qs(split.query, keep_blank_values=True)
        body = self.read_body()
        with LOCK:
            if not path.startswith("/_control"):
                STATE["requests"].append({
                    "origin": self.server.server_port,
                    "method": method,
                    "target": self.path,
                    "headers": [[k, v] for k, v in self.headers.items()],
                    "body": body.decode("utf-8", "replace"),
                })
                if LOG_FILE[0]:
                    with open(LOG_FILE[0], "a") as log:
                        log.write(json.dumps({"method": method, "target": self.path,
                                              "body": body.decode("utf-8", "replace")}) + "\n")
            script = STATE["scripts"].get(path)
            scripted = script.pop(0) if script else None

        if path.startswith("/_control"):
            return self.control(method, path, body)
        if scripted is not None:
            return self.scripted(scripted)
        if self.server.server_port != MAIN_PORT[0]:
            return self.reply(200, {"other": "origin"})
        if path == "/login":
            return self.login(query)
        if path == "/oauth2/token":
            return self.token(body)
        if path.startswith("/upload/"):
            return self.reply(200, {"stored": True})
        if path.startswith("/account/") or path.startswith("/assistant/"):
            user = self.bearer_user()
            if user is None:
                return self.reply(401, {"message": "The access token is not valid"})
            return self.api(method, path, query, body, user)
        return self.reply(404, {"message": "no such path"})

    def scripted(self, s):
        mode = s.get("mode")
        if mode == "reset":
            self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            self.connection.close()
            self.close_connection = True
            return
        if mode == "hang":
            STOP.wait(s.get("seconds", 60))
            self.close_connection = True
            return
        if mode in ("endless", "trickle"):
            return self.stream_body(s)
        if mode == "echo":
            # An error page that repeats the request it got, headers and all.
            echoed = "".join("%s: %s\n" % (k, v) for k, v in self.headers.items())
            return self.reply(s.get("status", 400), {"message": "Bad request:\n" + echoed})
        if mode == "generate":
            return self.reply(s.get("status", 200), generated_body(s))
        if "delay" in s:
            time.sleep(s["delay"])
        headers = {}
        if "location" in s:
            headers["Location"] = s["location"].replace("OTHER", str(OTHER_PORT[0])).replace("MAIN", str(MAIN_PORT[0]))
        body = s.get("body", "")
        self.reply(s.get("status", 200), body, s.get("contentType", "application/json"), headers)

    def stream_body(self, s):
        """A body without end, as fast as the socket takes it ("endless"), or `bytes`
        bytes every `interval` seconds ("trickle"), until the client hangs up."""
        self.send_response(s.get("status", 200))
        self.send_header("Content-Type", "application/json")
        self.send_header("Connection", "close")
        self.end_headers()
        self.close_connection = True
        fast = s["mode"] == "endless"
        chunk = b"[" + b"1," * 32767 if fast else b" " * s.get("bytes", 20)
        deadline = time.monotonic() + s.get("seconds", 120)
        try:
            while not STOP.is_set() and time.monotonic() < deadline:
                self.wfile.write(chunk)
                if not fast:
                    time.sleep(s.get("interval", 0.1))
        except OSError:
            pass

    # -- control ------------------------------------------------------------------
    def control(self, method, path, body):
        data = json.loads(body or b"{}")
        with LOCK:
            if path == "/_control/requests":
                return self.reply(200, STATE["requests"])
            if path == "/_control/state":
                return self.reply(200, {k: STATE[k] for k in ("pkce_verified", "logins", "refresh_grants")})
            if path == "/_control/reset":
                reset_state()
                return self.reply(200, {})
            if path == "/_control/script":
                # Generated bodies are made now, so that a request times the client
                # rather than this script building a reply of a few megabytes.
                for response in data["responses"]:
                    if isinstance(response, dict) and response.get("mode") == "generate":
                        generated_body(response)
                STATE["scripts"].setdefault(data["path"], []).extend(data["responses"])
                return self.reply(200, {})
            if path == "/_control/login":
                STATE["login_mode"] = data["mode"]
                return self.reply(200, {})
            if path == "/_control/issue":
                return self.reply(200, issue_tokens(data.get("user", "alice"), data.get("expires_in", 3600)))
            if path == "/_control/proposal":
                STATE["proposal"] = data["settings"]
                return self.reply(200, {})
            if path == "/_control/conversations":
                STATE["conversations"] = data["conversations"]
                return self.reply(200, {})
            if path == "/_control/description":
                STATE["description"] = data["description"]
                return self.reply(200, {})
            if path == "/_control/expire_access":
                STATE["access"].clear()
                return self.reply(200, {})
        return self.reply(404, {})

    # -- sign-in service ----------------------------------------------------------
    def login(self, query):
        q = {k: v[0] for k, v in query.items()}
        with LOCK:
            STATE["logins"].append(q)
            mode = STATE["login_mode"]
        if q.get("response_type") != "code" or q.get("code_challenge_method") != "S256" or not q.get("redirect_uri"):
            return self.reply(400, "<html><body>bad login request</body></html>", "text/html")
        state = q.get("state", "")
        if mode == "error":
            params = {"error": "access_denied", "error_description": "The user said no", "state": state}
        else:
            code = "code-" + secrets.token_hex(8)
            with LOCK:
                STATE["codes"][code] = {"challenge": q.get("code_challenge"), "client_id": q.get("client_id"),
                                        "redirect_uri": q.get("redirect_uri")}
            params = {"code": code, "state": state + "x" if mode == "wrong_state" else state}
        location = q["redirect_uri"] + "/?" + urlencode(params)
        self.reply(302, "", "text/html", {"Location": location})

    def token(self, body):
        form = {k: v[0] for k, v in parse_qs(body.decode(), keep_blank_values=True).items()}
        grant = form.get("grant_type")
        with LOCK:
            if grant == "authorization_code":
                entry = STATE["codes"].pop(form.get("code", ""), None)
                verifier = form.get("code_verifier", "")
                if (entry is None or entry["client_id"] != form.get("client_id")
                        or entry["redirect_uri"] != form.get("redirect_uri")
                        or b64url(hashlib.sha256(verifier.encode()).digest()) != entry["challenge"]):
                    return self.reply(400, {"error": "invalid_grant", "error_description": "PKCE or code check failed"})
                STATE["pkce_verified"] += 1
                return self.reply(200, issue_tokens("alice"))
            if grant == "refresh_token":
                STATE["refresh_grants"] += 1
                user = STATE["refresh"].pop(form.get("refresh_token", ""), None)
                if user is None:
                    return self.reply(400, {"error": "invalid_grant"})
                return self.reply(200, issue_tokens(user))
        return self.reply(400, {"error": "unsupported_grant_type"})

    # -- account and assistant APIs -----------------------------------------------
    def api(self, method, path, query, body, user):
        parts = [unquote(p) for p in path.split("/")[1:]]
        service, rest = parts[0], parts[1:]
        data = json.loads(body) if body else None
        if service == "account":
            if method == "GET" and rest == ["me"]:
                return self.reply(200, {"user": {"id": user, "firstname": "Alice", "lastname": "Liddell", "imageUrl": ""}})
            if method == "GET" and len(rest) == 3 and rest[:2] == ["me", "users"]:
                return self.reply(200, {"user": {"id": rest[2], "firstname": "F", "lastname": "L"}})
        if service == "assistant":
            if method == "GET" and rest == ["models"]:
                models = [{"id": 1, "providerId": 7, "providerModelId": "m-one", "name": "One"},
                          {"id": 2, "providerId": 7, "providerModelId": "m-two", "parentModelId": 1, "name": "Two"}]
                return self.reply(200, {"models": models, "orchestratorModelId": 1, "workerModelId": 2,
                                        "descriptionModelId": 1, "productId": query.get("productId", [""])[0]})
            if method == "GET" and len(rest) == 2 and rest[0] == "models":
                return self.reply(200, {"model": {"id": int(rest[1]), "name": "Model " + rest[1]}})
            if method == "POST" and len(rest) == 3 and rest[0] == "products" and rest[2] == "conversations":
                return self.reply(201, {"conversation": {"id": "c1", "name": data.get("name", ""), "roundIds": ["r0"],
                                                         "modifiedAt": "2026-01-02T03:04:05Z"},
                                        "systemRound": {"id": "r0", "role": "system", "prompt": data.get("systemMessage")}})
            if method == "POST" and len(rest) == 3 and rest[0] == "rounds" and rest[2] == "conversations":
                return self.reply(201, {"conversation": {"id": "c2", "name": data.get("name"), "roundIds": [rest[1]]}})
            if method == "GET" and len(rest) == 3 and rest[0] == "products" and rest[2] == "conversations":
                return self.reply(200, {"conversations": STATE["conversations"], "link": "next page/2"})
            if method == "POST" and len(rest) == 3 and rest[0] == "conversations" and rest[2] == "rounds":
                # Stored as sent (a chain under the posted parent); an assistant round that
                # arrives without settings gets the service's proposal.
                rounds, parent = [], data.get("parentRoundId") or ""
                for r in data.get("rounds", []):
                    stored = dict(r, id="s-" + r["id"], parentRoundId=parent)
                    if r.get("role") == "assistant" and r.get("settings") is None:
                        stored["settings"] = STATE["proposal"]
                        stored["description"] = ""
                    with LOCK:
                        STATE["rounds"][stored["id"]] = stored
                    rounds.append(stored)
                    parent = stored["id"]
                return self.reply(201, {"rounds": rounds, "plan": [{"section": "eq", "workerPrompt": "w", "parameters": ["a", "b"]}]})
            if len(rest) == 2 and rest[0] == "rounds" and method in ("GET", "PATCH"):
                with LOCK:
                    stored = dict(STATE["rounds"].get(rest[1], {"id": rest[1]}))
                if method == "PATCH" or "description" not in stored:
                    stored["description"] = STATE.get("description") or (data or {}).get("verbosity", "")
                return self.reply(200, {"round": stored})
            if method == "POST" and len(rest) == 3 and rest[0] == "products" and rest[2] == "datasets":
                dataset_id = "d-" + secrets.token_hex(4)
                return self.reply(201, {"id": dataset_id, "user_id": user, "product_id": rest[1], "name": data.get("name"),
                                        "description": data.get("description"),
                                        "url": "http://127.0.0.1:%d/upload/%s?sig=abc" % (MAIN_PORT[0], dataset_id)})
        return self.reply(404, {"message": "no such endpoint", "errorCode": 4})


GENERATED_BODIES = {}


def generated_body(s):
    """Replies too large to script through the control endpoint, encoded once for each
    description: a conversation page of `count` conversations ("conversations"), a user
    record with `count` extra members ("members"), or a page whose one conversation has
    a round id of `bytes` bytes ("longRoundId")."""
    key = json.dumps(s, sort_keys=True)
    if key not in GENERATED_BODIES:
        GENERATED_BODIES[key] = json.dumps(make_generated_body(s)).encode()
    return GENERATED_BODIES[key]


def make_generated_body(s):
    kind = s["kind"]
    if kind == "conversations":
        return {"conversations": [{"id": "c%d" % i} for i in range(s["count"])], "link": ""}
    if kind == "members":
        user = {"id": "alice"}
        user.update(("k%d" % i, i) for i in range(s["count"]))
        return {"user": user}
    if kind == "longRoundId":
        return {"conversations": [{"id": "c-long", "roundIds": ["r" * s["bytes"]]}], "link": ""}
    raise ValueError(kind)


MAIN_PORT = [0]
OTHER_PORT = [0]
LOG_FILE = [""]


def seed_session(path, user):
    """Writes a session file for `user` in the library's format, as if signed in."""
    tokens = issue_tokens(user)
    tokens["issued_on"] = int(time.time())
    os.makedirs(os.path.dirname(path), mode=0o700, exist_ok=True)
    fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    with os.fdopen(fd, "w") as f:
        json.dump(tokens, f)


def end_with_parent(lifetime_seconds):
    """The test that started this server may die without stopping it: leave with it,
    and never outlive a test run in any case."""
    try:
        import ctypes
        import signal
        ctypes.CDLL("libc.so.6", use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG
    except OSError:
        pass
    parent = os.getppid()

    def watch():
        deadline = time.monotonic() + lifetime_seconds
        while os.getppid() == parent and time.monotonic() < deadline:
            time.sleep(0.5)
        os._exit(0)

    threading.Thread(target=watch, daemon=True).start()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--lifetime", type=float, default=900)
    parser.add_argument("--log-file", default="")
    parser.add_argument("--seed-session", default="")
    parser.add_argument("--seed-user", default="alice")
    args = parser.parse_args()
    end_with_parent(args.lifetime)
    reset_state()
    # Scripted replies a host program hands over before it starts (it has no other
    # way to reach the control endpoints): {"<path>": [response, ...], ...}.
    for path, responses in json.loads(os.environ.get("RY_STAND_IN_SCRIPTS", "{}")).items():
        STATE["scripts"].setdefault(path, []).extend(responses)
    LOG_FILE[0] = args.log_file
    if args.seed_session:
        seed_session(args.seed_session, args.seed_user)
    ThreadingHTTPServer.daemon_threads = True
    main_server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    other_server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    MAIN_PORT[0] = main_server.server_port
    OTHER_PORT[0] = other_server.server_port
    threading.Thread(target=other_server.serve_forever, daemon=True).start()
    with open(args.port_file + ".tmp", "w") as f:
        f.write("%d %d\n" % (MAIN_PORT[0], OTHER_PORT[0]))
    os.replace(args.port_file + ".tmp", args.port_file)
    try:
        main_server.serve_forever()
    finally:
        STOP.set()


if __name__ == "__main__":
    main()
