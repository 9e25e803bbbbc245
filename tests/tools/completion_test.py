#!/usr/bin/env python3
"""vernier-plates' completion scripts, as cmake --install puts them, load in
bash, zsh and fish and complete what the program takes: every option its
--help lists for each command (no more, no fewer), a command's name, and a
value of choices. bash sources the script as bash-completion does, zsh
finds it in its fpath and completes at a real prompt (a pty,
zsh_complete.zsh), fish finds it in its completion path.

    completion_test.py CMAKE BUILD_DIR PROGRAM
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

CMAKE, BUILD, PROGRAM = sys.argv[1:4]
HERE = os.path.dirname(os.path.abspath(__file__))
COMMANDS = ["", "plan", "heads"]


def help_options(command):
    """The long options --help lists for a command."""
    args = [PROGRAM] + ([command] if command else []) + ["--help"]
    text = subprocess.run(args, capture_output=True, text=True, check=True).stdout
    options = set()
    for line in text.splitlines():
        m = re.match(r"^  (?:-\w,)?(--[\w-]+)", line)
        if m:
            options.add(m.group(1))
    return options


class Completion(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.prefix = tempfile.mkdtemp(prefix="vernier-completion-")
        subprocess.run([CMAKE, "--install", BUILD, "--prefix", cls.prefix], check=True,
                       stdout=subprocess.DEVNULL)
        cls.share = os.path.join(cls.prefix, "share")
        # An empty folder to complete in, so that no file name is offered.
        cls.work = tempfile.mkdtemp(prefix="vernier-completion-work-")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.prefix)
        shutil.rmtree(cls.work)

    def run_shell(self, args):
        done = subprocess.run(args, capture_output=True, text=True, cwd=self.work, timeout=60,
                              env=dict(os.environ, HOME=self.work, XDG_CONFIG_HOME=self.work,
                                       PATH=os.path.dirname(os.path.abspath(PROGRAM)) + ":" +
                                       os.environ["PATH"]))
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stderr.strip(), "", done.stderr)
        return done.stdout

    def bash(self, line):
        script = os.path.join(self.share, "bash-completion", "completions", "vernier-plates")
        words = line.split(" ")
        code = ('source "$1" && complete -p vernier-plates >/dev/null || exit 1; '
                'COMP_WORDS=("${@:2}"); COMP_CWORD=$(( ${#COMP_WORDS[@]} - 1 )); '
                '_vernier_plates_completion; printf "%s\\n" "${COMPREPLY[@]}"')
        return set(self.run_shell(["bash", "--norc", "-c", code, "bash", script] + words).split())

    def zsh(self, line):
        functions = os.path.join(self.share, "zsh", "site-functions")
        return set(self.run_shell(["zsh", "-f", os.path.join(HERE, "zsh_complete.zsh"),
                                   functions, line]).split())

    def fish(self, line):
        where = os.path.join(self.share, "fish", "vendor_completions.d")
        code = 'set -p fish_complete_path $argv[1]; complete -C $argv[2]'
        out = self.run_shell(["fish", "--no-config", "-c", code, where, line])
        return {row.split("\t")[0] for row in out.splitlines() if row}

    def test_every_shell_completes_every_option_of_every_command(self):
        for shell in (self.bash, self.zsh, self.fish):
            for command in COMMANDS:
                with self.subTest(shell=shell.__name__, command=command):
                    line = " ".join(["vernier-plates"] + ([command] if command else []) + ["--"])
                    offered = {w for w in shell(line) if w.startswith("--")}
                    self.assertEqual(offered, help_options(command))

    def test_every_shell_completes_a_prefix_a_command_and_a_choice(self):
        for shell in (self.bash, self.zsh, self.fish):
            with self.subTest(shell=shell.__name__):
                self.assertEqual(shell("vernier-plates plan --hea"), {"--head", "--heads"})
                self.assertEqual(shell("vernier-plates pl"), {"plan"})
                self.assertEqual(shell("vernier-plates plan --method d"), {"differential", "dial"})
                self.assertEqual(shell("vernier-plates --pap"), {"--paper"})


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
