#!/usr/bin/env python3
"""scripts/check-layers.py on small trees: each broken rule is named with its file and line, and
a tree that keeps the rules passes."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-layers.py")


def run(files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(text)
        done = subprocess.run([sys.executable, CHECK, "--root", root], capture_output=True, text=True)
        return done.returncode, done.stdout


# A tree that keeps every rule: each layer includes itself and those below.
GOOD = {
    "src/engine/types.h": "#pragma once\n#include <string>\n",
    "src/engine/convert/a.h": '#include "engine/types.h"\n',
    "src/platform/edit_control.h": '#include "engine/types.h"\n',
    "src/platform/win32/control.cpp": '#include <windows.h>\n#include "platform/edit_control.h"\n',
    "src/editor/state/state.h": '#include "platform/edit_control.h"\n',
    "src/editor/view/mode.cpp": '#include "editor/state/state.h"\n#include "engine/convert/a.h"\n',
    "src/app/win32/main_win32.cpp": '#include <windows.h>\n#include "editor/view/mode.h"\n#include "resources/ids.h"\n',
    "src/cli/main.cpp": '#include "engine/convert/a.h"\n',
    "tests/engine/a_test.cpp": '#include "engine/convert/a.h"\n',
    "tests/editor/fixture.h": '#include "support/shell.h"\n',
    "tests/editor/flow_test.cpp": '#include "fixture.h"\n#include "editor/state/state.h"\n',
}


class CheckLayers(unittest.TestCase):
    def test_a_tree_that_keeps_the_rules_passes(self):
        code, out = run(GOOD)
        self.assertEqual((code, out), (0, ""))

    def test_each_broken_rule_is_named_with_its_file(self):
        cases = [
            ("src/engine/convert/b.cpp", '#include "editor/state/state.h"\n', "src/engine/convert/b.cpp:1", "reaches editor"),
            ("src/platform/portable/m.cpp", '\n#include "editor/view/mode.h"\n', "src/platform/portable/m.cpp:2", "reaches editor"),
            ("src/editor/files/d.cpp", '#include "app/win32/app.h"\n', "src/editor/files/d.cpp:1", "reaches app"),
            ("src/cli/cmd.cpp", '#include "platform/edit_control.h"\n', "src/cli/cmd.cpp:1", "reaches platform"),
            ("tests/engine/b_test.cpp", '#include "platform/edit_control.h"\n', "tests/engine/b_test.cpp:1", "reaches platform"),
            ("src/editor/view/w.cpp", '#include <windows.h>\n', "src/editor/view/w.cpp:1", "platform's API"),
            ("src/engine/x.cpp", '#include "../editor/state/state.h"\n', "src/engine/x.cpp:1", "names no layer"),
        ]
        for path, text, where, why in cases:
            with self.subTest(path=path):
                code, out = run({**GOOD, path: text})
                self.assertEqual(code, 1, out)
                line = next((l for l in out.splitlines() if l.startswith(where + ":")), "")
                self.assertIn(why, line, out)

    def test_folders_that_include_each_other_round_a_loop_fail(self):
        tree = {**GOOD,
                "src/editor/state/state.cpp": '#include "editor/undo/undo.h"\n',
                "src/editor/undo/undo.cpp": '#include "editor/view/mode.h"\n'}
        code, out = run(tree)
        self.assertEqual(code, 1, out)
        self.assertIn("editor/state, editor/undo, editor/view include each other round a loop", out)


if __name__ == "__main__":
    unittest.main()
