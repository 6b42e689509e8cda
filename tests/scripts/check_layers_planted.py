"""The gates of scripts/check_layers.py fail on every breach planted in a small tree, and pass on the tree clean.

Run with the path of check_layers.py. Each case plants one breach in a copy of the clean tree and expects the gate
to exit 1 naming the planted line; the clean tree must pass every gate, so that a check that fails on anything is
caught too.
"""
import pathlib
import subprocess
import sys
import tempfile

CHECK = sys.argv[1]

# A tree of three folders: records below plu, plu's windows in plu/ui. Each window handler that waits runs inside a
# ui::HandlerRun; frmB's setText waits, which a Qt label's setText in frmA must not be taken for.
CLEAN = {
    "platform/ui/HandlerRun.h": """#pragma once
#include <QObject>
namespace quorvane::ui {
class HandlerRun {
public:
    explicit HandlerRun(QObject* window);
};
void msgBox(const QString& text);
} // namespace quorvane::ui
""",
    "records/Record.h": """#pragma once
#include <QString>
QString recordText();
""",
    "records/Record.cpp": """#include "records/Record.h"
QString recordText() { return QString(); }
""",
    "plu/Editor.h": """#pragma once
#include "records/Record.h"
void refreshAll();
""",
    "plu/Editor.cpp": """#include "plu/Editor.h"
void refreshAll()
{
    events::EventPump pump;
    pump();
}
""",
    "plu/ui/frmB.h": """#pragma once
#include <QDialog>
class frmB : public QDialog {
public:
    void askToSave();
    void setText(const QString& text);
};
""",
    "plu/ui/frmB.cpp": """#include "plu/ui/frmB.h"
#include "platform/ui/HandlerRun.h"
void frmB::askToSave() { ui::msgBox(QStringLiteral("Save?")); }
void frmB::setText(const QString& text) { ui::tryStep([&] { recordText(); }, text, this); }
""",
    "plu/ui/frmA.h": """#pragma once
#include "plu/Editor.h"
#include "plu/ui/frmB.h"
#include <QDialog>
#include <QLabel>
#include <QPushButton>
class frmA : public QDialog {
public:
    explicit frmA(QWidget* parent);
    void cmdOK_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QPushButton* cmdOK = nullptr;
    QLabel* m_label = nullptr;
    frmB* m_other = nullptr;
};
""",
    "plu/ui/frmA.cpp": """#include "plu/ui/frmA.h"
#include "platform/ui/HandlerRun.h"
frmA::frmA(QWidget* parent) : QDialog(parent)
{
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        const ui::HandlerRun run(this);
        cmdOK_Click();
    });
}
void frmA::cmdOK_Click() { ui::msgBox(QStringLiteral("Saved")); }
bool frmA::eventFilter(QObject* watched, QEvent* event)
{
    m_label->setText(QString());
    if (event->type() == QEvent::KeyPress) {
        const ui::HandlerRun run(this);
        cmdOK_Click();
        m_other->askToSave();
        refreshAll();
    }
    return QDialog::eventFilter(watched, event);
}
void frmA::closeEvent(QCloseEvent* event)
{
    QDialog::closeEvent(event);
}
""",
}

# Each breach: the gate, the file, the clean text it replaces and the planted text, the one line the gate must name.
BREACHES = [
    ("a folder including a higher one", "layers", "records/Record.cpp",
     '#include "records/Record.h"\n', '#include "records/Record.h"\n#include "plu/Editor.h"\n', 2),
    ("core code including a window header", "layers", "plu/Editor.cpp",
     '#include "plu/Editor.h"\n', '#include "plu/Editor.h"\n#include "plu/ui/frmB.h"\n', 2),
    ("a folder with no place in the layer order", "layers", "extras/Thing.h", "", "#pragma once\n", None),
    ("a widget header in core", "widgets", "records/Record.h", "#include <QString>\n", "#include <QLabel>\n", 2),
    ("a widget header in core, by its module", "widgets", "plu/Editor.cpp",
     '#include "plu/Editor.h"\n', '#include "plu/Editor.h"\n#include <QtWidgets/QPushButton>\n', 2),
    ("a handler connected by hand", "handlers", "plu/ui/frmA.cpp",
     "this, [this] {\n        const ui::HandlerRun run(this);\n        cmdOK_Click();\n    });",
     "this, &frmA::cmdOK_Click);", 5),
    ("a handler called from a hand-made connection without a run", "handlers", "plu/ui/frmA.cpp",
     "        const ui::HandlerRun run(this);\n        cmdOK_Click();\n    });",
     "        cmdOK_Click();\n    });", 5),
    ("an event override that waits itself", "handlers", "plu/ui/frmA.cpp",
     "    QDialog::closeEvent(event);\n", '    ui::msgBox(QStringLiteral("Closing"));\n', 24),
    ("an event filter calling a handler that waits", "handlers", "plu/ui/frmA.cpp",
     "    m_label->setText(QString());\n", "    cmdOK_Click();\n", 13),
    ("an event filter calling what pumps in core", "handlers", "plu/ui/frmA.cpp",
     "    m_label->setText(QString());\n", "    refreshAll();\n", 13),
    ("a waiting method reached on another file's object", "handlers", "plu/ui/frmA.cpp",
     "    m_label->setText(QString());\n", "    m_other->askToSave();\n", 13),
    ("a waiting method reached on another file's object, its class by a cast", "handlers", "plu/ui/frmA.cpp",
     "    m_label->setText(QString());\n",
     "    auto* other = qobject_cast<frmB*>(parent());\n    other->setText(QString());\n", 14),
]


def write(root, files):
    for rel, text in files.items():
        path = root / "src" / rel
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)


def gate(root, mode, qt):
    extra = [str(qt / "QtCore"), str(qt / "QtWidgets")] if mode == "widgets" else []
    done = subprocess.run([sys.executable, CHECK, mode, str(root / "src"), *extra], capture_output=True, text=True)
    return done.returncode, done.stdout + done.stderr


def main():
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        base = pathlib.Path(tmp)
        for module, headers in {"QtCore": ["QObject", "QString"], "QtWidgets": ["QDialog", "QLabel", "QPushButton"]}.items():
            (base / "qt" / module).mkdir(parents=True)
            for header in headers:
                (base / "qt" / module / header).write_text("")
        clean = base / "clean"
        write(clean, CLEAN)
        for mode in ("layers", "widgets", "handlers"):
            code, output = gate(clean, mode, base / "qt")
            if code != 0:
                failures.append(f"the clean tree fails {mode} ({code}):\n{output}")
        for number, (name, mode, rel, clean_text, planted, line) in enumerate(BREACHES):
            root = base / f"breach{number}"
            files = dict(CLEAN)
            original = files.get(rel, "")
            if clean_text not in original:
                failures.append(f"{name}: {rel} has no text to replace")
                continue
            files[rel] = original.replace(clean_text, planted, 1)
            write(root, files)
            code, output = gate(root, mode, base / "qt")
            named = f"{rel}:{line}:" if line else f"{rel}: "
            if code != 1 or named not in output:
                failures.append(f"{name}: {mode} gave {code}, expected 1 naming {named}:\n{output}")
    for failure in failures:
        print(failure)
    print(f"{len(BREACHES)} breaches planted, {len(failures)} failure(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
