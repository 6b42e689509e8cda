#!/usr/bin/env python3
"""Checks the layering of src/ and prints every include that breaks it.

  check_layers.py layers SRC
      A folder includes only itself and the folders below it, in the order of DESIGN.md's Layout. A ui/
      folder belongs to its area; core code (outside every ui/ folder) includes no ui/ header at all.
  check_layers.py widgets SRC QT_INCLUDE_DIR...
      No quorvane_core source (a file under SRC outside every ui/ folder, main.cpp aside) includes a header
      of Qt's widget modules; the Qt include folders are given so that their header names are known.
  check_layers.py handlers SRC
      A window's handler (a name such as cmdOK_Click or Form_Activate) that a ui/ source connects by hand
      (connect, QMetaObject::invokeMethod, QTimer::singleShot) runs inside a ui::HandlerRun: the call is a
      lambda that opens one, never the handler itself; ui::connectHandler opens it for a handler.
      An event filter or event override of a ui/ source (eventFilter, event, showEvent, closeEvent,
      mouse...Event, keyPressEvent, any name ending in Event) that waits or pumps, or calls a function that
      does, does so inside a ui::HandlerRun it opened before, in a block that holds the call. A function waits
      or pumps when its body, outside the runs it opens itself, shows a message box or a dialog (msgBox;
      tryStep, which shows its failure in one; a Qt message box or dialog; exec() without an argument, a modal
      loop; ui::showModal) or pumps (DoEvents, an EventPump), or calls a function that does. A call on a
      variable (a->f(), a.f()) whose class the caller's body, file or header declares (frmB* a, PluPanel& a,
      std::unique_ptr<frmB> a, auto* a = qobject_cast<frmB*>(…)) is followed to that class's function of the
      name in any file, and to nothing when the class is not one of ours (a QLabel). A plain call, or one on
      `this`, in a member function is followed to its class's function of the name where the class has one.
      Any other call is followed to the function of that name in its own file; else, when it is a free call
      (plain or namespace-qualified) or names a handler, to every function of that name in src outside
      platform/: a name that any of them makes wait counts as waiting (a window made with its class's name runs
      its constructor). Not followed: a call on an object that is no plain variable (f()->g(), a.b->g()) to a
      name that is no handler and not defined in the file, a call qualified by a Qt class (QDialog::showEvent),
      a function held in a variable (a std::function), and the bodies of lambdas, which run later if at all (a
      hand-made connection is checked as above; the kit's onChange, onLeave and onEnter run what they are given
      inside a run).
      The window kit (platform/ui) opens the runs of its tables' handlers and is not checked; what it offers
      that waits is named above.

Exits 1 when it finds a breach, 2 when it cannot check.
"""

import os
import re
import sys

# Lowest first; src/main.cpp stands above them all.
ORDER = ["platform", "state", "settings", "records", "datafiles", "transfer", "plu", "otherfiles", "presetkeys",
         "reports", "mainwindow", "app"]
MAIN = "main.cpp"
WIDGET_MODULES = ("QtWidgets", "QtPrintSupport", "QtOpenGLWidgets")

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def sources(src):
    for folder, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            if name.endswith((".cpp", ".h")):
                path = os.path.join(folder, name)
                yield os.path.relpath(path, src).replace(os.sep, "/")


def includes(src, rel):
    with open(os.path.join(src, rel), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                yield number, m.group(1), m.group(2)


def is_ui(rel):
    return "ui" in rel.split("/")[:-1]


def area(rel):
    return rel.split("/")[0] if "/" in rel else rel


def rank(rel):
    a = area(rel)
    if a == MAIN:
        return len(ORDER)
    return ORDER.index(a) if a in ORDER else None


def own_header(src, rel, included):
    """The included file as a path under src, or None when it is not one of ours."""
    for base in (os.path.dirname(rel), ""):
        candidate = os.path.normpath(os.path.join(base, included)).replace(os.sep, "/")
        if not candidate.startswith("../") and os.path.isfile(os.path.join(src, candidate)):
            return candidate
    return None


def check_layers(src):
    breaches = []
    for rel in sources(src):
        if rank(rel) is None:
            breaches.append(f"{rel}: the folder {area(rel)} has no place in the layer order")
            continue
        for number, _, included in includes(src, rel):
            target = own_header(src, rel, included)
            if target is None:
                continue
            where = f"{rel}:{number}: includes {target}"
            if rank(target) is None:
                breaches.append(f"{where}: the folder {area(target)} has no place in the layer order")
            elif rank(target) > rank(rel):
                breaches.append(f"{where}: {area(target)} is above {area(rel)}")
            elif is_ui(target) and not is_ui(rel) and rel != MAIN:
                breaches.append(f"{where}: core code includes a window header")
    return breaches


def check_widgets(src, qt_dirs):
    widget_dirs = [d for d in qt_dirs if os.path.basename(os.path.normpath(d)) in WIDGET_MODULES]
    if "QtWidgets" not in [os.path.basename(os.path.normpath(d)) for d in widget_dirs]:
        print(f"no QtWidgets include folder among: {' '.join(qt_dirs)}", file=sys.stderr)
        sys.exit(2)
    names = set()
    for d in widget_dirs:
        names.update(os.listdir(d))
    breaches = []
    for rel in sources(src):
        if is_ui(rel) or rel == MAIN:
            continue
        for number, _, included in includes(src, rel):
            if own_header(src, rel, included) is not None:
                continue
            module = included.split("/")[0]
            if module in WIDGET_MODULES or ("/" not in included and included in names):
                breaches.append(f"{rel}:{number}: core code includes the widget header {included}")
    return breaches


# A classic handler's name: the control or the form, an underscore, the event (cmdOK_Click, Form_Activate).
HANDLER = r"\b[A-Za-z][A-Za-z0-9]*_[A-Z][A-Za-z0-9]*\b"
HANDLER_CALLED = re.compile(HANDLER + r"\s*\(")
HANDLER_POINTER = re.compile(r"&\s*[\w:]*::(" + HANDLER[2:] + ")")
WIRING = re.compile(r"\b(?:connect|QMetaObject::invokeMethod|QTimer::singleShot)\s*\(")
LITERAL_OR_COMMENT = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)


def blanked(text):
    """The text with comments and literals blanked, lines and offsets kept."""
    return LITERAL_OR_COMMENT.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)


def matching(text, start, opening, closing):
    """The offset of the bracket that closes the one opened at start, or len(text)."""
    depth = 0
    for i in range(start, len(text)):
        if text[i] == opening:
            depth += 1
        elif text[i] == closing:
            depth -= 1
            if depth == 0:
                return i
    return len(text)


def call_arguments(text, start):
    """The text between the parenthesis opened just before start and its match."""
    return text[start:matching(text, start - 1, "(", ")")]


def line_of(text, offset):
    return text.count("\n", 0, offset) + 1


def read_blanked(src, rel):
    with open(os.path.join(src, rel), encoding="utf-8", errors="replace") as f:
        return blanked(f.read())


def blank(text, start, end):
    return text[:start] + re.sub(r"[^\n]", " ", text[start:end]) + text[end:]


# Where a body may be left unread: a lambda's (it runs later, if at all: a hand-made connection is checked above, and
# the kit's onChange, onLeave and onEnter run theirs inside a run), and what follows a ui::HandlerRun to the end of its
# block.
LAMBDA = re.compile(r"\[[^\[\]\n;]*\]\s*(?:\((?:[^()]|\([^()]*\))*\))?\s*(?:mutable\s*)?(?:->\s*[\w:<>,*&\s]+?)?\s*\{")
RUN_OPENED = re.compile(r"\bHandlerRun\s+\w+\s*[({]")


def outside_runs(body):
    """The body as it runs in its own right: lambdas and the reach of every ui::HandlerRun it opens blanked."""
    while m := LAMBDA.search(body):
        body = blank(body, m.start(), matching(body, m.end() - 1, "{", "}") + 1)
    while m := RUN_OPENED.search(body):
        depth, start = 0, 0
        for i in range(m.start() - 1, -1, -1):
            if body[i] == "}":
                depth += 1
            elif body[i] == "{":
                if depth == 0:
                    start = i
                    break
                depth -= 1
        body = blank(body, m.start(), matching(body, start, "{", "}"))
    return body


# What waits or pumps by itself: a message box or a dialog (msgBox; tryStep, which shows its failure in one; a Qt box
# or dialog made or called; a modal loop, exec() without an argument; ui::showModal), or a pump (DoEvents, an
# EventPump).
WAITS = re.compile(r"\b(?:msgBox|tryStep|DoEvents)\s*\(|\bEventPump\b|\bexec\s*\(\s*\)|\bshowModal\s*<"
                   r"|\bQ(?:MessageBox|FileDialog|PrintDialog|FontDialog|InputDialog|ColorDialog)\b(?!\s*[*&>])")
NOT_CALLS = {"if", "for", "while", "switch", "catch", "return", "sizeof", "alignof", "decltype", "noexcept", "emit",
             "static_assert", "constexpr", "Q_OBJECT", "Q_UNUSED", "Q_ASSERT", "Q_EMIT"}
NAMED_CALL = re.compile(r"\b([A-Za-z_]\w*)\s*\(")
QT_QUALIFIED = re.compile(r"\bQ\w*::\s*$")
QUALIFIERS = re.compile(r"\s*(?:(?:const|override|final|noexcept)\b\s*)*\{")
EVENT_HANDLING = re.compile(r"(?:eventFilter|event|[a-z]\w*Event)")


def waits_by(match):
    return match.group(0).rstrip("( ").strip()


class Definition:
    def __init__(self, rel, name, owner, text, start, end):
        self.rel, self.name, self.owner, self.line = rel, name, owner, line_of(text, start)
        self.body = outside_runs(text[start:end])
        self.waits = None  # what makes it wait or pump, once known
        self.called = None

    def line_at(self, offset):
        return self.line + self.body.count("\n", 0, offset)

    def calls(self):
        """Each call of the body: where, the name, and the object it is made on ("" for none; None for one whose
        name is not a plain variable, such as a call's result)."""
        if self.called is None:
            self.called = [(m.start(), m.group(1), object_of(self.body, m.start()))
                           for m in NAMED_CALL.finditer(self.body)
                           if m.group(1) not in NOT_CALLS and reached_by(self.body, m.start()) != "Qt"]
        return self.called


OBJECT = re.compile(r"(?<![\w.>:])([A-Za-z_]\w*)\s*(?:->|\.)\s*$")


def object_of(text, start):
    """The variable a call at start is made on ("this" included); "" for a call on no object."""
    if reached_by(text, start) not in ("->", "."):
        return ""
    m = OBJECT.search(text[max(0, start - 80):start])
    return m.group(1) if m else None


# A variable's declared class: `frmB* m_other`, `const PluPanel& p`, `std::unique_ptr<frmB> m_other`,
# `auto* b = qobject_cast<frmB*>(w)`, `auto b = new frmB(this)`.
HOLDERS = r"(?:(?:std::)?(?:unique_ptr|shared_ptr)|QPointer|QScopedPointer)\s*<\s*"
CAST_OR_NEW = re.compile(r"\s*=\s*(?:(?:qobject_cast|static_cast|dynamic_cast)\s*<\s*(?:const\s+)?|new\s+)([\w:]+)")


def declared_class(texts, variable):
    """The class a variable is declared with in any of the texts, its last name part; None when not found."""
    declaration = re.compile(r"(?:" + HOLDERS + r")?\b([A-Za-z_][\w:]*)\s*>?\s*(?:const\s*)?[*&]*\s*(?:const\s+)?\b"
                             + re.escape(variable) + r"\b(?=\s*[;=,)\[{])")
    for text in texts:
        for m in declaration.finditer(text):
            name = m.group(1).split("::")[-1]
            if name == "auto":
                cast = CAST_OR_NEW.match(text, m.end())
                name = cast.group(1).split("::")[-1] if cast else None
            if name and name not in NOT_CALLS and name not in ("return", "delete", "new", "else", "case"):
                return name
    return None


def reached_by(text, start):
    """How a name is reached: "->" or "." on an object, "Qt" through a Qt class (Qt's own), "::", or ""."""
    before = text[max(0, start - 80):start].rstrip()
    if before.endswith("::"):
        return "Qt" if QT_QUALIFIED.search(before) else "::"
    return next((way for way in ("->", ".") if before.endswith(way)), "")


def constructor_of(text, start):
    """The class whose constructor's initializer list holds the initializer at start (its last), or None."""
    depth = 0
    for i in range(start - 1, -1, -1):
        if text[i] in ")}":
            depth += 1
        elif text[i] in "({;":
            if depth == 0:
                return None
            depth -= 1
        elif depth == 0 and text[i] == ":" and text[i - 1] != ":":
            parameters = text[:i].rstrip()
            if not parameters.endswith(")"):
                return None
            depth = 0
            for j in range(len(parameters) - 1, -1, -1):
                depth += {")": 1, "(": -1}.get(parameters[j], 0)
                if depth == 0:
                    name = re.search(r"(\w+)\s*$", parameters[:j])
                    return name.group(1) if name else None
    return None


CLASS_BODY = re.compile(r"\b(?:class|struct)\s+(?:\w+\s+)*?([A-Za-z_]\w*)\s*(?:final\s*)?(?::[^;{()]*)?\{")
QUALIFIED_BY = re.compile(r"\b(\w+)\s*::\s*~?\s*$")


def class_spans(text):
    """Each class or struct body of a source: where it begins and ends, and the class's name."""
    return [(m.end() - 1, matching(text, m.end() - 1, "{", "}"), m.group(1)) for m in CLASS_BODY.finditer(text)]


def owner_at(spans, text, start):
    """The class a function defined at start belongs to: its qualifier (frmA::f), else the innermost class body
    around it; None for a free function."""
    qualified = QUALIFIED_BY.search(text[max(0, start - 80):start])
    if qualified:
        return qualified.group(1)
    around = [s for s in spans if s[0] < start < s[1]]
    return max(around, key=lambda s: s[0])[2] if around else None


def definitions(rel, text):
    """Every function defined in a source, with its body and its class; a constructor's found by its last
    initializer."""
    spans = class_spans(text)
    for m in NAMED_CALL.finditer(text):
        if m.group(1) in NOT_CALLS or reached_by(text, m.start()) in ("->", "."):
            continue
        close = matching(text, m.end() - 1, "(", ")")
        head = QUALIFIERS.match(text, close + 1)
        if not head:
            continue
        name, owner = m.group(1), owner_at(spans, text, m.start())
        if re.search(r"(?:,|[^:]:)\s*$", text[max(0, m.start() - 80):m.start()]):
            name = owner = constructor_of(text, m.start())
        if name:
            yield Definition(rel, name, owner, text, head.end() - 1, matching(text, head.end() - 1, "{", "}") + 1)


def check_event_handling(src, ui_texts):
    """Event filters and …Event overrides of ui/ sources that wait or pump, or call what does, outside a run."""
    everywhere = {rel: ui_texts.get(rel) or read_blanked(src, rel) for rel in sources(src)
                  if not rel.startswith("platform/")}
    defined = [d for rel, text in everywhere.items() for d in definitions(rel, text)]
    by_file, by_name = {}, {}
    for d in defined:
        by_file.setdefault((d.rel, d.name), []).append(d)
        by_name.setdefault(d.name, []).append(d)

    classes = {}

    def class_of(caller, variable):
        """The class of the variable a call is made on, as the caller's body, its file or the file's header
        declares it."""
        if (caller, variable) not in classes:
            header = re.sub(r"\.cpp$", ".h", caller.rel)
            classes[(caller, variable)] = declared_class(
                [caller.body, everywhere[caller.rel], everywhere.get(header, "")], variable)
        return classes[(caller, variable)]

    def resolve(caller, name, variable):
        """What a call may run, of the functions of its name that wait. A call on a variable whose class its file
        declares: that class's function, in any file. A plain call or one on `this` in a member function: its
        class's, where it has one. Otherwise the file's own function of the name; else, for a free or a handler's
        call, any."""
        named = [d for d in by_name.get(name, []) if d.waits]
        if not named:
            return []
        if variable not in ("", "this", None):
            owner = class_of(caller, variable)
            if owner is not None:
                return [d for d in named if d.owner == owner]
        elif variable is not None and caller.owner and any(d.owner == caller.owner for d in by_name[name]):
            return [d for d in named if d.owner == caller.owner]
        if (caller.rel, name) in by_file:
            return by_file[(caller.rel, name)]
        return named if variable == "" or re.fullmatch(HANDLER, name) else []

    def waiting(caller, name, variable):
        return next((c for c in resolve(caller, name, variable) if c.waits and c is not caller), None)

    for d in defined:
        if m := WAITS.search(d.body):
            d.waits = waits_by(m)
    changed = True
    while changed:  # until every caller of what waits is known to wait
        changed = False
        for d in defined:
            if d.waits is None:
                for _, name, variable in d.calls():
                    if callee := waiting(d, name, variable):
                        d.waits = f"{name} -> {callee.waits}"
                        changed = True
                        break

    breaches = []
    for d in defined:
        if d.rel not in ui_texts or not EVENT_HANDLING.fullmatch(d.name):
            continue
        for m in WAITS.finditer(d.body):
            breaches.append(f"{d.rel}:{d.line_at(m.start())}: {d.name} itself waits or pumps ({waits_by(m)}) "
                            "outside a ui::HandlerRun")
        for at, name, variable in d.calls():
            if callee := waiting(d, name, variable):
                breaches.append(f"{d.rel}:{d.line_at(at)}: {d.name} calls {name} outside a ui::HandlerRun, and "
                                f"{name} waits or pumps ({callee.waits})")
    return breaches


def check_handlers(src):
    breaches = []
    texts = {rel: read_blanked(src, rel) for rel in sources(src) if is_ui(rel) and not rel.startswith("platform/")}
    for rel, text in texts.items():
        for m in WIRING.finditer(text):
            where = f"{rel}:{line_of(text, m.start())}"
            arguments = call_arguments(text, m.end())
            pointer = HANDLER_POINTER.search(arguments)
            if pointer:
                breaches.append(f"{where}: connects the handler {pointer.group(1)} by hand, outside a ui::HandlerRun")
            elif HANDLER_CALLED.search(arguments) and "HandlerRun" not in arguments:
                called = HANDLER_CALLED.search(arguments).group(0).rstrip("( ")
                breaches.append(f"{where}: calls the handler {called} from a hand-made connection without a ui::HandlerRun")
    breaches += check_event_handling(src, texts)
    return breaches


def main(argv):
    if len(argv) < 3 or argv[1] not in ("layers", "widgets", "handlers"):
        print(__doc__, file=sys.stderr)
        return 2
    src = argv[2]
    if not os.path.isdir(src):
        print(f"no such folder: {src}", file=sys.stderr)
        return 2
    if argv[1] == "handlers":
        breaches = check_handlers(src)
    else:
        breaches = check_layers(src) if argv[1] == "layers" else check_widgets(src, argv[3:])
    for b in breaches:
        print(b)
    if breaches:
        what = "handler(s) run or wait outside a ui::HandlerRun" if argv[1] == "handlers" else \
            "include(s) break the layering"
        print(f"{len(breaches)} {what}", file=sys.stderr)
        return 1
    print(f"{argv[1]}: no breach")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except OSError as e:  # a folder or file that cannot be read: nothing checked, which is no pass and no breach
        print(f"cannot check: {e}", file=sys.stderr)
        sys.exit(2)
