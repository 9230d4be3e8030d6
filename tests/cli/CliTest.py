#!/usr/bin/env python3
"""Runs the real punycode binary: arguments, piped input, exit statuses, help, usage errors.

usage: CliTest.py PATH-TO-punycode [unittest arguments, e.g. a test class name]
"""
import os
import re
import subprocess
import sys
import tempfile
import unittest

BINARY = None
DEADLINE = 60  # seconds for any one run; a hang fails the test instead of stalling CI
VERSION = os.environ.get("PUNYCODE_VERSION", "")  # the project's, from CMake
MAN_PAGE = os.environ.get("PUNYCODE_MAN_PAGE", "")  # the configured punycode.1, from CMake

# Every option, as --help lists it.
OPTIONS = [("-a", "--to-ascii"), ("-u", "--to-unicode"), ("-e", "--encode"), ("-d", "--decode"),
           (None, "--display"), (None, "--skeleton"), (None, "--strict"), (None, "--explain"),
           (None, "--known"), (None, "--transitional"), (None, "--raw"), (None, "--idna2008"),
           (None, "--register"), (None, "--url"), (None, "--email"), (None, "--line-buffered"),
           (None, "--max-line"), ("-h", "--help"), ("-V", "--version")]

POO = "\U0001F4A9".encode()
V7 = b"V7: a character that is not allowed in domain names (or bytes that are not UTF-8)"
P4 = b"P4: not valid Punycode"
UUML = "\u00FC".encode()


def run(*args, stdin=b""):
    done = subprocess.run([BINARY, *args], input=stdin, capture_output=True, timeout=DEADLINE)
    return done.returncode, done.stdout, done.stderr


class TestArguments(unittest.TestCase):
    CASES = [
        # (why, arguments, stdout)
        ("default is -a, astral symbol", [POO + b".la"], b"xn--ls8h.la\n"),
        ("one line per name", ["b" + "\u00FC" + "cher.de", "example.com", ""],
         b"xn--bcher-kva.de\nexample.com\n\n"),
        ("-u, prefix in any case, letters folded", ["-u", "xn--ls8h.la", "XN--BCHER-KVA.de"],
         POO + b".la\nb" + UUML + b"cher.de\n"),
        ("--raw -u keeps the letters' case", ["--raw", "-u", "XN--BCHER-KVA.de"],
         b"B" + UUML + b"CHER.de\n"),
        ("--raw --to-unicode copies a forged label", ["--raw", "--to-unicode", "xn--example-"],
         b"xn--example-\n"),
        ("-e takes one label, full stop included", ["-e", "b\u00FCcher", POO + b".la"],
         b"bcher-kva\n.la-jd23b\n"),
        ("--decode", ["--decode", "bcher-kva", "ls8h", ""], b"b" + UUML + b"cher\n" + POO + b"\n\n"),
        ("options after names", ["ls8h", "-d"], POO + b"\n"),
        ("-- ends the options", ["-e", "--", "-a", "--help"], b"-a-\n--help-\n"),
        ("after --, all are NAMEs, - still standard input", ["-e", "--", "-", "--", "-a"],
         b"---\n-a-\n"),
        ("the same mode twice", ["-u", "--to-unicode", "xn--9ca"], "\u00E9\n".encode()),
    ]

    def test_table(self):
        for why, arguments, stdout in self.CASES:
            with self.subTest(why):
                self.assertEqual(run(*arguments), (0, stdout, b""))

    def test_a_lone_dash_is_standard_input_in_its_place(self):
        stdin = b"b" + UUML + b"cher.de\n\xFF\n"
        self.assertEqual(run("-", stdin=stdin),
                         (1, b"xn--bcher-kva.de\n\xFF\n", b"punycode: line 2, byte 1: not valid UTF-8\n"))
        code, out, err = run("\u00E9", "-", b"\xC3", stdin=stdin)
        self.assertEqual(out, b"xn--9ca\nxn--bcher-kva.de\n\xFF\n\xC3\n")
        self.assertEqual(err, b"punycode: line 2, byte 1: not valid UTF-8\n"
                              b"punycode: name 3, byte 1: not valid UTF-8\n")
        self.assertEqual(code, 1)
        # Standard input read a second time has ended; its lines are counted on.
        self.assertEqual(run("-", "--", "-", "x", stdin=b"a\n"), (0, b"a\nx\n", b""))

    def test_bad_names_are_numbered_among_names(self):
        code, out, err = run("-d", "ls8h", "b\u00FCcher", "99999999999", b"\xC3")
        self.assertEqual(code, 1)
        self.assertEqual(out, POO + b"\nb" + UUML + b"cher\n99999999999\n\xC3\n")
        self.assertEqual(err, b"punycode: name 2: bad input\n"
                              b"punycode: name 3: overflow\n"
                              b"punycode: name 4, byte 1: not valid UTF-8\n")


class TestPipe(unittest.TestCase):
    def test_mixed_lines_keep_their_endings(self):
        lines = [
            # (input line with its ending, output line, stderr line or None)
            ("b\u00FCcher.de\n".encode(), b"xn--bcher-kva.de\n", None),
            (b"\n", b"\n", None),
            (b"\r\n", b"\r\n", None),
            (POO + b".la.\r\n", b"xn--ls8h.la.\r\n", None),
            (b"XN--BCHER-KVA.de\n", b"XN--BCHER-KVA.de\n", None),
            (b"..\n", b"..\n", None),
            (b"ab\xC3\xA9\xFF.de\n", b"ab\xC3\xA9\xFF.de\n",
             b"punycode: line 7, byte 5: not valid UTF-8\n"),
            (b"\xE9t\xE9\r\n", b"\xE9t\xE9\r\n", b"punycode: line 8, byte 1: not valid UTF-8\n"),
            (b"a\rb\n", b"a\rb\n", None),  # a lone carriage return belongs to the line
            (b"ok\x00\xC3\xA9\n", b"ok\x00\xC3\xA9\n", b"punycode: line 10, byte 3: zero byte in a name\n"),
            ("\u00E9".encode(), b"xn--9ca", None),  # no final line feed
        ]
        stdin = b"".join(line for line, _, _ in lines)
        code, out, err = run("--raw", stdin=stdin)
        self.assertEqual(out, b"".join(expected for _, expected, _ in lines))
        self.assertEqual(err, b"".join(e for _, _, e in lines if e))
        self.assertEqual(code, 1)

    def test_to_unicode_over_mixed_lines(self):
        stdin = b"xn--ls8h.la\r\nXN--BCHER-KVA.\n\nxn--example-.xn--\nxn--\xFF\nxn--9ca"
        code, out, err = run("--raw", "-u", stdin=stdin)
        self.assertEqual(out, POO + b".la\r\nB" + UUML + b"CHER.\n\nxn--example-.xn--\nxn--\xFF\n"
                         + "\u00E9".encode())
        self.assertEqual(err, b"punycode: line 5, byte 5: not valid UTF-8\n")
        self.assertEqual(code, 1)

    def test_encode_and_decode_report_the_status_in_words(self):
        code, out, err = run("-d", stdin=b"bcher-kva\r\n99999999999\n" + UUML + b"\nls8h")
        self.assertEqual(out, b"b" + UUML + b"cher\r\n99999999999\n" + UUML + b"\n" + POO)
        self.assertEqual(err, b"punycode: line 2: overflow\npunycode: line 3: bad input\n")
        self.assertEqual(code, 1)
        self.assertEqual(run("-e", stdin=b"b" + UUML + b"cher\n\n" + POO), (0, b"bcher-kva\n\nls8h", b""))

    def test_an_overflowing_label_is_reported_by_every_mode(self):
        # 4000 basic code points before U+10FFFF: its delta passes 32 bits.
        label = b"a" * 4000 + "\U0010FFFF".encode()
        stdin = b"b" + UUML + b"cher.de\n" + UUML + b"." + label + b".de\r\n" + POO + b".la\n"
        code, out, err = run("--raw", stdin=stdin)
        self.assertEqual(out, b"xn--bcher-kva.de\n" + UUML + b"." + label + b".de\r\nxn--ls8h.la\n")
        self.assertEqual(err, b"punycode: line 2: overflow\n")
        self.assertEqual(code, 1)
        self.assertEqual(run("-e", stdin=label + b"\n"), (1, label + b"\n", b"punycode: line 1: overflow\n"))
        self.assertEqual(run("--raw", "-a", label), (1, label + b"\n", b"punycode: name 1: overflow\n"))
        # IDNA processing reports it in words, the label abridged: U+10FFFF is disallowed,
        # and the label cannot be encoded.
        self.assertEqual(run("-a", label), (1, label + b"\n", b'punycode: name 1: label 1 "'
                                            + b"a" * 40 + b'...": ' + V7 + b"; A3: cannot be "
                                            b"written as Punycode\n"))

    def test_empty_input_gives_empty_output(self):
        self.assertEqual(run(), (0, b"", b""))

    def test_a_final_carriage_return_stays(self):
        self.assertEqual(run(stdin=UUML + b"\r"), (0, b"xn--tda\r", b""))

    def test_large_input_crosses_every_buffer_boundary(self):
        # Lines of many lengths, among them some far longer than any I/O block.
        pieces, expected = [], []
        for j in range(120000):
            ascii_name = b"n%d.example" % j
            pieces.append(ascii_name + (b"\r\n" if j % 3 == 0 else b"\n"))
            expected.append(pieces[-1])
            if j % 1000 == 0:
                pieces.append(b"b" + UUML + b"cher." + b"x" * j + b"\n")
                expected.append(b"xn--bcher-kva." + b"x" * j + b"\n")
        long_label = UUML * 1500000  # 3 MB in one label
        pieces.append(long_label + b"\n")
        code, out, err = run(stdin=b"".join(pieces))
        self.assertEqual((code, err), (0, b""))
        body, last = out[:-1].rsplit(b"\n", 1)
        self.assertEqual(body + b"\n", b"".join(expected))
        self.assertTrue(last.startswith(b"xn--"))
        # And back: the long label decodes to what went in.
        self.assertEqual(run("-u", stdin=last), (0, long_label, b""))

    def test_round_trip_through_both_directions(self):
        # By RFC 3492 alone, every scalar value comes back.
        names = ["b\u00FCcher.de", "\U0001F4A9.la", "\u4ED6\u4EEC.\u00E9.", "\U0010FFFF",
                 "\U00010000a\U000E0100", "plain.ascii", ""]
        stdin = "\n".join(names).encode()
        code, ascii, _ = run("--raw", stdin=stdin)
        self.assertEqual(code, 0)
        self.assertEqual(run("--raw", "-u", stdin=ascii), (0, stdin, b""))
        # With IDNA processing, names already processed come back; an empty name is an
        # error of ToUnicode (X4_2), as the conformance data has it.
        names = names[:3] + ["plain.ascii", "\u0627\u0644\u0639\u0631\u0628\u064A\u0629.com"]
        stdin = "\n".join(names).encode()
        code, ascii, _ = run(stdin=stdin)
        self.assertEqual(code, 0)
        self.assertEqual(run("-u", stdin=ascii), (0, stdin, b""))


class TestIdna(unittest.TestCase):
    CASES = [
        # (why, arguments, stdout)
        ("capitals are folded", ["B\u00FCcher.Example"], b"xn--bcher-kva.example\n"),
        ("Cyrillic capitals too", ["\u041E\u0420\u0413.eu"], b"xn--c1avg.eu\n"),
        ("a full-width digit is the digit", ["\uFF11.com"], b"1.com\n"),
        ("the ideographic full stop separates", ["\u65E5\u672C\u3002jp"], b"xn--wgv71a.jp\n"),
        ("NFC composes a decomposed letter", ["bu\u0308cher.de"], b"xn--bcher-kva.de\n"),
        ("a variation selector is ignored", ["\u263A\uFE0F.com"], b"xn--74h.com\n"),
        ("sharp s is kept", ["fa\u00DF.de"], b"xn--fa-hia.de\n"),
        ("--transitional maps it", ["--transitional", "fa\u00DF.de"], b"fass.de\n"),
        ("-u folds and decodes", ["-u", "XN--BCHER-KVA.Example"], b"b" + UUML + b"cher.example\n"),
        ("--raw encodes the letters as they stand", ["--raw", "B\u00FCcher"], b"xn--Bcher-kva\n"),
        ("without --strict, other ASCII passes", ["a_b.example"], b"a_b.example\n"),
        ("--strict: a final full stop is the root", ["--strict", "www.B\u00FCcher.example."],
         b"www.xn--bcher-kva.example.\n"),
        ("--strict -u keeps the root too", ["--strict", "-u", "xn--bcher-kva.example\u3002"],
         b"b" + UUML + b"cher.example.\n"),
    ]

    def test_table(self):
        for why, arguments, stdout in self.CASES:
            with self.subTest(why):
                self.assertEqual(run(*arguments), (0, stdout, b""))

    def test_names_in_error_are_copied_and_reported_with_their_codes(self):
        stdin = ("ok.example\n0\u00E0.\u05D0\r\nxn--example-\na\u200Cb.com\n"
                 "\u0308a.com\nfine\n").encode()
        code, out, err = run(stdin=stdin)
        self.assertEqual(out, stdin)  # every line is ASCII already, or copied
        self.assertEqual(err.decode(),
                         'punycode: line 2: label 1 "0\u00E0": B1: a label in a name with '
                         'right-to-left text must start with a letter\n'
                         'punycode: line 3: label 1 "xn--example-": P4: not valid Punycode\n'
                         'punycode: line 4: label 1 "a<U+200C>b": C1: a zero width non-joiner '
                         '(U+200C) where its neighbours do not allow it\n'
                         'punycode: line 5: label 1 "\u0308a": V6: a label must not start with a '
                         'combining mark\n')
        self.assertEqual(code, 1)
        self.assertEqual(run("-u", "xn--a-", "xn--ls8h"),
                         (1, b"xn--a-\n" + POO + b"\n",
                          b'punycode: name 1: label 1 "xn--a-": ' + P4 + b"\n"))

    def test_each_label_in_error_is_told_with_its_number(self):
        self.assertEqual(run("ok.xn--a-.fine.xn--b-\u3002com"),
                         (1, "ok.xn--a-.fine.xn--b-\u3002com\n".encode(),
                          b'punycode: name 1: label 2 "xn--a-": ' + P4 + b"\n"
                          b'punycode: name 1: label 4 "xn--b-": ' + P4 + b"\n"))
        # Beyond eight, the labels in error are counted, not listed.
        code, out, err = run(".".join(["xn--a-"] * 20))
        self.assertEqual(err.split(b"\n")[7:], [b'punycode: name 1: label 8 "xn--a-": ' + P4,
                                                b"punycode: name 1: and 12 more labels in error",
                                                b""])
        # A control character is shown escaped, never sent to the terminal.
        self.assertEqual(run("-u", "xn--a\x1b")[2],
                         b'punycode: name 1: label 1 "xn--a\\x1B": ' + P4 + b"\n")

    def test_what_a_domain_name_cannot_hold_is_an_error_with_a_hint(self):
        cases = [
            ("https://B\u00FCcher.example/path", b'":" is not allowed in a domain name\n'
             b"punycode: name 1: looks like a URL: use --url"),
            ("user@b\u00FCcher.example", b'"@" is not allowed in a domain name\n'
             b"punycode: name 1: looks like an e-mail address: use --email"),
            (" b\u00FCcher.example", b"a space is not allowed in a domain name"),
            ("a\tb", b"a tab is not allowed in a domain name"),
            ("a\uFF0Fb", b'"/" is not allowed in a domain name'),  # full-width solidus
            ("www.example.com\uFF0Fpath", b'"/" is not allowed in a domain name'),
            ("www.example.com.www.example.com.a\u3000b", b"a space is not allowed in a domain name"),
        ]
        for name, message in cases:
            for mode in ("-a", "-u", "--transitional"):
                with self.subTest(name=name, mode=mode):
                    self.assertEqual(run(mode, name), (1, name.encode() + b"\n",
                                                       b"punycode: name 1: " + message + b"\n"))

    def test_strict_adds_the_checks_of_a_host_name(self):
        std3 = b"U1: ASCII other than letters, digits and hyphens"
        length = b"A4_2: a label is empty or longer than 63 bytes"
        cases = [("a_b.com", b'label 1 "a_b": ' + std3),
                 ("ab-.com", b'label 1 "ab-": V3: a hyphen at the start or the end'),
                 ("ab--c.com", b'label 1 "ab--c": V2: "--" in the third and fourth places'),
                 ("a" * 64 + ".com", b'label 1 "' + b"a" * 40 + b'...": ' + length),
                 ("a..b", b'label 2 "": ' + length), ("a.b..", b'label 3 "": ' + length)]
        for name, message in cases:
            with self.subTest(name):
                self.assertEqual(run(name)[0], 0)
                self.assertEqual(run("--strict", name),
                                 (1, name.encode() + b"\n", b"punycode: name 1: " + message + b"\n"))
        self.assertEqual(run("--strict", "user@example.com")[2],
                         b'punycode: name 1: label 1 "user@example": ' + std3 + b"\n"
                         b"punycode: name 1: looks like an e-mail address: use --email\n")
        self.assertEqual(run("--strict", "B\u00FCcher.example"), (0, b"xn--bcher-kva.example\n", b""))


class TestIdna2008(unittest.TestCase):
    NAMES = ("b\u00FCcher.example\nx\u00B7y.com\r\nExample.COM\n-abc.de\n"
             "\U0001F44D.example\nxn--bcher-kva.example.").encode()

    def test_register_refuses_what_registries_refuse_in_words(self):
        code, out, err = run("--register", stdin=self.NAMES)
        self.assertEqual(out, ("xn--bcher-kva.example\nx\u00B7y.com\r\nExample.COM\n-abc.de\n"
                               "\U0001F44D.example\nxn--bcher-kva.example.").encode())
        self.assertEqual(err.decode().splitlines(), [
            'punycode: line 2: a character out of the context its rule asks for '
            '(such as "\u00B7" outside "l\u00B7l")',
            "punycode: line 3: an upper-case letter (a name is registered in lower case)",
            'punycode: line 4: a label that starts or ends with "-"',
            "punycode: line 5: a character that IDNA2008 disallows"])
        self.assertEqual(code, 1)

    def test_idna2008_looks_up_what_a_resolver_may_from_a_file(self):
        with tempfile.TemporaryFile() as names:
            names.write(self.NAMES)
            names.seek(0)
            done = subprocess.run([BINARY, "--idna2008"], stdin=names, capture_output=True,
                                  timeout=DEADLINE)
        self.assertEqual(done.stdout, ("xn--bcher-kva.example\nxn--xy-0ea.com\r\nexample.com\n"
                                       "-abc.de\n\U0001F44D.example\nxn--bcher-kva.example.").encode())
        self.assertEqual(done.stderr, b"punycode: line 5: a character that IDNA2008 disallows\n")
        self.assertEqual(done.returncode, 1)

    def test_to_unicode_decodes_only_valid_a_labels(self):
        self.assertEqual(run("-u", "--register", "xn--bcher-kva.example", "xn--ls8h.la"),
                         (1, "b\u00FCcher.example\nxn--ls8h.la\n".encode(),
                          b"punycode: name 2: a character that IDNA2008 disallows\n"))

    def test_uts46_still_accepts_what_idna2008_refuses(self):
        for name in ("\U0001F44D.example", "x\u00B7y.com", "a\u3003b.com"):
            with self.subTest(name):
                self.assertEqual(run(name)[0], 0)
                self.assertEqual(run("--register", name)[0], 1)


PAYPAL = "p\u0430ypal.com"  # a Cyrillic a
APPLE = "\u0430\u0440\u0440\u04CF\u0435.com"  # all Cyrillic


class TestDisplay(unittest.TestCase):
    def test_each_policy_keeps_its_labels_in_ascii(self):
        cases = [
            # (why, arguments, stdout)
            ("ordinary names in Unicode", ["--display", "xn--bcher-kva.de", "Example.com"],
             b"b" + UUML + b"cher.de\nexample.com\n"),
            ("mixed scripts kept", ["--display", "www." + PAYPAL], b"www.xn--pypal-4ve.com\n"),
            ("a whole-script look-alike only under --strict", ["--display", APPLE],
             APPLE.encode() + b"\n"),
            ("--strict keeps it", ["--display", "--strict", APPLE], b"xn--80ak6aa92e.com\n"),
            ("unless the domain serves its script", ["--display", "--strict", APPLE[:-3] + "ru"],
             APPLE[:-3].encode() + b"ru\n"),
        ]
        for why, arguments, stdout in cases:
            with self.subTest(why):
                self.assertEqual(run(*arguments), (0, stdout, b""))

    def test_explain_numbers_the_lines_and_names_the_reasons(self):
        stdin = ("fine.com\n" + PAYPAL + "\r\n" + APPLE + "\n").encode()
        self.assertEqual(run("--display", "--strict", "--explain", stdin=stdin),
                         (0, b"fine.com\nxn--pypal-4ve.com\r\nxn--80ak6aa92e.com\n",
                          b"punycode: line 2: xn--pypal-4ve: mixes scripts\n"
                          b"punycode: line 3: xn--80ak6aa92e: looks like a Latin name throughout\n"))

    def test_names_in_error_are_shown_in_ascii_and_reported(self):
        self.assertEqual(run("--display", "a..com", "ab\u200Dc.com", "\xFF"),
                         (1, b"a..com\nxn--abc-fn0a.com\n\xC3\xBF\n",
                          b'punycode: name 1: label 2 "": X4_2: an empty label (two full stops '
                          b'in a row, or one at the start)\n'
                          b'punycode: name 2: label 1 "ab<U+200D>c": C2: a zero width joiner '
                          b'(U+200D) that does not follow a virama\n'))
        self.assertEqual(run("--display", stdin=b"\xFF\n"),
                         (1, b"\xFF\n", b"punycode: line 1, byte 1: not valid UTF-8\n"))

    def test_known_names_catch_look_alikes(self):
        import tempfile
        with tempfile.NamedTemporaryFile("w", suffix=".txt", encoding="utf-8") as known:
            known.write("apple.com\r\n\nlinkedin.com\n")
            known.flush()
            self.assertEqual(
                run("--display", "--known", known.name, "--explain", APPLE, "l\u0131nkedin.com",
                    "www.apple.com"),
                (0, b"xn--80ak6aa92e.com\nxn--lnkedin-rfb.com\nwww.apple.com\n",
                 b"punycode: name 1: xn--80ak6aa92e: looks like a known name\n"
                 b"punycode: name 2: xn--lnkedin-rfb: looks like a known name\n"))
        code, out, err = run("--display", "--known=/nonexistent/names", "x")
        self.assertEqual((code, out), (2, b""))
        self.assertEqual(err, b"punycode: cannot read '/nonexistent/names'\n")

    def test_skeleton_prints_what_look_alikes_share(self):
        self.assertEqual(run("--skeleton", PAYPAL, "paypal.com", "m"),
                         (0, b"paypal.corn\npaypal.corn\nrn\n", b""))


class TestStatusesAndUsage(unittest.TestCase):
    def test_help_lists_every_option_within_80_columns(self):
        for option in ("-h", "--help"):
            with self.subTest(option):
                code, out, err = run(option)
                self.assertEqual((code, err), (0, b""))
                self.assertTrue(out.startswith(b"usage: punycode [OPTION]... [NAME]...\n"), out)
                listed = re.findall(rb"^  (?:(-\w), |    )(--[\w-]+)", out, re.M)
                self.assertEqual([(s.decode() if s else None, l.decode()) for s, l in listed], OPTIONS)
                for phrase in (b"counted from 1", b"80 times the longest line", b"Exit status"):
                    self.assertIn(phrase, out)
                self.assertEqual([l for l in out.split(b"\n") if len(l) > 80], [])

    def test_the_manual_documents_every_option(self):
        with open(MAN_PAGE, encoding="utf-8") as page:
            lines = page.read().replace("\\-", "-").split("\n")
        # The line after each .TP names one option: ".BR -a \", \" --to-ascii".
        items = [re.findall(r"-[\w-]+", lines[j + 1]) for j, line in enumerate(lines) if line == ".TP"]
        documented = [(names[0], names[1]) if len(names) > 1 else (None, names[0])
                      for names in items if names]
        self.assertEqual(documented, OPTIONS)

    def test_the_manual_opens_each_option_with_the_words_of_help(self):
        # An option's lines in --help are the first sentence of its entry in the manual, so
        # that the two never drift apart.
        out = run("--help")[1].decode()
        summaries, current = {}, None
        for line in out.split("\n")[1:]:
            match = re.match(r"^  (?:-\w, |    )(--[\w-]+)(?:=\S+)?\s+(.*)$", line)
            if match:
                current = match.group(1)
                summaries[current] = match.group(2)
            elif current and line.startswith(" " * 24):
                summaries[current] += " " + line.strip()
            else:
                current = None
        with open(MAN_PAGE, encoding="utf-8") as page:
            lines = page.read().replace("\\-", "-").split("\n")
        entries = {}
        for j, line in enumerate(lines):
            names = re.findall(r"--[\w-]+", lines[j + 1]) if line == ".TP" else []
            if names:
                entries[names[-1]] = lines[j + 2]
        self.assertEqual(sorted(summaries), sorted(entries))
        for option, summary in summaries.items():
            with self.subTest(option):
                first = entries[option].removesuffix(".")
                self.assertEqual(first[:1].lower() + first[1:], summary)

    def test_version_is_the_projects(self):
        self.assertTrue(VERSION, "PUNYCODE_VERSION is not set")
        for option in ("-V", "--version"):
            with self.subTest(option):
                self.assertEqual(run(option), (0, b"punycode %s\n" % VERSION.encode(), b""))

    def test_help_and_version_report_a_failed_write(self):
        for option in ("--help", "-V"):
            with self.subTest(option), open("/dev/full", "wb") as full:
                done = subprocess.run([BINARY, option], stdout=full, stderr=subprocess.PIPE,
                                      timeout=DEADLINE)
            self.assertEqual((done.returncode, done.stderr),
                             (1, b"punycode: cannot write output: No space left on device\n"))

    def test_max_line_takes_a_size_in_either_form(self):
        for arguments in (["--max-line=8"], ["--max-line", "8"], ["--max-line=1k"],
                          ["--max-line", "1G"], ["--max-line=1M", "--max-line=8"]):
            with self.subTest(arguments):
                code, out, err = run(*arguments, "-e", stdin=b"12345678\n123456789\n")
                limit = {"8": 8, "1k": 1024, "1G": 1 << 30}[arguments[-1].split("=")[-1]]
                self.assertEqual(out, b"12345678-\n" + (b"123456789-\n" if limit > 8 else b"123456789\n"))
                self.assertEqual(err, b"" if limit > 8
                                 else b"punycode: line 2: longer than 8 bytes (see --max-line)\n")

    def test_usage_errors_exit_2_with_one_line(self):
        cases = [
            (["-x"], b"unknown option '-x'"),
            (["--to-ascii=yes"], b"unknown option '--to-ascii=yes'"),
            (["-ae"], b"choose one of -a, -u, -e, -d, --display and --skeleton"),
            (["-ax"], b"unknown option '-ax'"),
            (["-Vz"], b"unknown option '-Vz'"),
            (["--url", "--email"], b"choose one of --url and --email"),
            (["--url", "-e"], b"--url and --email go with -a and -u"),
            (["--email", "--strict"],
             b"--url and --email have rules of their own: no --strict, --transitional or --raw"),
            (["--raw", "--url"],
             b"--url and --email have rules of their own: no --strict, --transitional or --raw"),
            (["-a", "-u", "name"], b"choose one of -a, -u, -e, -d, --display and --skeleton"),
            (["--encode", "--decode"], b"choose one of -a, -u, -e, -d, --display and --skeleton"),
            (["-x\ny"], b"unknown option '-x\\x0Ay'"),
            ([b"-\xC3\xA9", "name"], b"unknown option '-\\xC3\\xA9'"),
            ([b"--b\xFCcher\x7F"], b"unknown option '--b\\xFCcher\\x7F'"),
            (["--help", "-x"], b"unknown option '-x'"),
            (["--line-buffered=yes"], b"unknown option '--line-buffered=yes'"),
            (["--max-line"], b"option '--max-line' needs a SIZE"),
            (["--max-line=0"], b"invalid size '0' for --max-line"),
            (["--max-line="], b"invalid size '' for --max-line"),
            (["--max-line", "-5"], b"invalid size '-5' for --max-line"),
            (["--max-line=16MB"], b"invalid size '16MB' for --max-line"),
            (["--max-line=1.5M"], b"invalid size '1.5M' for --max-line"),
            (["--max-line=2000000000000000G"], b"invalid size '2000000000000000G' for --max-line"),
            ([b"--max-line=\xFF"], b"invalid size '\\xFF' for --max-line"),
            (["-m", "8"], b"unknown option '-m'"),
            (["--strict", "-e"], b"--strict, --transitional and --raw go with -a, -u and --display"),
            (["-d", "--raw"], b"--strict, --transitional and --raw go with -a, -u and --display"),
            (["--skeleton", "--strict"],
             b"--strict, --transitional and --raw go with -a, -u and --display"),
            (["--display", "--raw"], b"--display needs IDNA processing, which --raw leaves out"),
            (["--explain"], b"--explain and --known go with --display"),
            (["-u", "--known", "names.txt"], b"--explain and --known go with --display"),
            (["--display", "--known"], b"option '--known' needs a FILE"),
            (["--display", "--skeleton"], b"choose one of -a, -u, -e, -d, --display and --skeleton"),
            (["--idna2008", "-d"], b"--idna2008 and --register go with -a and -u"),
            (["--display", "--register"], b"--idna2008 and --register go with -a and -u"),
            (["--idna2008", "--register"], b"choose one of --idna2008 and --register"),
            (["--register", "--strict"],
             b"--idna2008 and --register leave out --strict, --transitional, --raw, --url and "
             b"--email"),
            (["--idna2008", "--url"],
             b"--idna2008 and --register leave out --strict, --transitional, --raw, --url and "
             b"--email"),
            (["--raw", "--transitional"],
             b"--strict and --transitional choose IDNA processing, which --raw leaves out"),
        ]
        for arguments, message in cases:
            with self.subTest(arguments):
                code, out, err = run(*arguments, stdin=b"never read\n")
                self.assertEqual(code, 2)
                self.assertEqual(out, b"")
                self.assertEqual(err, b"punycode: " + message + b" (try 'punycode --help')\n")

    def test_exit_status_1_only_for_bad_lines(self):
        self.assertEqual(run(stdin=b"fine\n")[0], 0)
        self.assertEqual(run(stdin=b"fine\n\x80\nfine\n")[0], 1)
        self.assertEqual(run("--raw", "-u", stdin=b"xn--99999999999\n")[0], 0)  # copied by rule
        self.assertEqual(run("-u", stdin=b"xn--99999999999\n")[0], 1)  # P4: does not decode

    def test_an_output_that_fails_is_reported_once(self):
        for arguments, stdin in (["b\u00FCcher.de"], b""), ([], b"b\xC3\xBCcher.de\n" * 500000):
            with self.subTest(arguments), open("/dev/full", "wb") as full:
                done = subprocess.run([BINARY, *arguments], input=stdin, stdout=full,
                                      stderr=subprocess.PIPE, timeout=DEADLINE)
            self.assertEqual(done.returncode, 1)
            self.assertEqual(done.stderr,
                             b"punycode: cannot write output: No space left on device\n")


class TestPastedText(unittest.TestCase):
    """URLs and e-mail addresses, from a pipe and from a file, and the notes of -e and -d."""

    URLS = [
        # (line, -a, -u); None where the line is copied and reported
        ("https://B\u00FCcher.example/p\u00E4th?q=\u00FC#\u00FC",
         "https://xn--bcher-kva.example/p\u00E4th?q=\u00FC#\u00FC",
         "https://b\u00FCcher.example/p\u00E4th?q=\u00FC#\u00FC"),
        ("http://user:pw@XN--BCHER-KVA.example:8080/",
         "http://user:pw@xn--bcher-kva.example:8080/", "http://user:pw@b\u00FCcher.example:8080/"),
        ("ws://B%C3%BCcher.example", "ws://xn--bcher-kva.example", "ws://b\u00FCcher.example"),
        ("http://[0:0::1]:80/x", "http://[::1]:80/x", "http://[::1]:80/x"),
        ("http://0x7f.1/", "http://127.0.0.1/", "http://127.0.0.1/"),
        ("B\u00FCcher.example/path", "xn--bcher-kva.example/path", "b\u00FCcher.example/path"),
        ("file:///etc/hosts", "file:///etc/hosts", "file:///etc/hosts"),
        ("HTTPS:\\\\B\u00FCcher.example", "HTTPS:\\\\xn--bcher-kva.example",
         "HTTPS:\\\\b\u00FCcher.example"),
        ("http:B\u00FCcher.example", "http:xn--bcher-kva.example", "http:b\u00FCcher.example"),
        ("http://1.2.3.09/", None, None),
        ("http://[1:2:3:4:5:6:7:8:9]/", None, None),
        ("http://exa mple.com/", None, None),
        ("mailto:user@example.com", None, None),
    ]
    URL_ERRORS = [
        (10, 'host "1.2.3.09": not a valid IPv4 address'),
        (11, 'host "[1:2:3:4:5:6:7:8:9]": not a valid IPv6 address'),
        (12, 'host "exa mple.com": a space is not allowed in a host'),
        (13, "no host in this URL"),
    ]

    def check_urls(self, runner):
        stdin = "".join(line + "\n" for line, _, _ in self.URLS).encode()
        for mode, column in (("-a", 1), ("-u", 2)):
            with self.subTest(mode=mode):
                code, out, err = runner(mode, "--url", stdin=stdin)
                want = "".join((case[column] or case[0]) + "\n" for case in self.URLS)
                self.assertEqual(out.decode(), want)
                self.assertEqual(err.decode(), "".join("punycode: line %d: %s\n" % case
                                                       for case in self.URL_ERRORS))
                self.assertEqual(code, 1)

    def test_url_from_a_pipe(self):
        self.check_urls(run)

    def test_url_from_a_file(self):
        def from_file(*args, stdin):
            with tempfile.TemporaryFile() as file:
                file.write(stdin)
                file.seek(0)
                done = subprocess.run([BINARY, *args], stdin=file, capture_output=True,
                                      timeout=DEADLINE)
            return done.returncode, done.stdout, done.stderr
        self.check_urls(from_file)

    def test_email_converts_the_domain_and_keeps_the_local_part(self):
        stdin = ("User@B\u00FCcher.example\n\"a@b\"@b\u00FCcher.example\r\n"
                 "j\u00F6rg@b\u00FCcher.example\na@b@example.com\nuser@xn--a-.example\n"
                 "nobody\n").encode()
        code, out, err = run("--email", stdin=stdin)
        self.assertEqual(out.decode(), "User@xn--bcher-kva.example\n\"a@b\"@xn--bcher-kva.example\r\n"
                         "j\u00F6rg@xn--bcher-kva.example\na@b@example.com\nuser@xn--a-.example\n"
                         "nobody\n")
        local = 'LOCAL: the local part before "@" is missing or not valid'
        self.assertEqual(err.decode(),
                         "punycode: line 3: note: SMTPUTF8: the local part is not ASCII: the "
                         "address needs SMTPUTF8 mail (RFC 6531)\n"
                         "punycode: line 4: %s\n"
                         'punycode: line 5: label 1 "xn--a-": P4: not valid Punycode\n'
                         "punycode: line 6: %s\n" % (local, local))
        self.assertEqual(code, 1)
        self.assertEqual(run("-u", "--email", "user@XN--BCHER-KVA.example"),
                         (0, b"user@b" + UUML + b"cher.example\n", b""))

    def test_encode_and_decode_note_the_ace_prefix_and_convert_all_the_same(self):
        note = (b'note: "xn--" marks an encoded label and is not part of Punycode text '
                b"(-u converts whole labels)\n")
        self.assertEqual(run("-d", "xn--ls8h", "ls8h"),
                         (0, "x\u7D8An-\n".encode() + POO + b"\n", b"punycode: name 1: " + note))
        self.assertEqual(run("-e", stdin=b"XN--abc\nabc\n"),
                         (0, b"XN--abc-\nabc-\n", b"punycode: line 1: " + note))

    def test_short_options_group(self):
        self.assertEqual(run("-uV"), run("-u", "-V"))
        self.assertEqual(run("-ud", "ls8h")[0], 2)
        self.assertEqual(run("-h")[1], run("-ah")[1])
        self.assertEqual(run("-u", "xn--ls8h"), run("-uu", "xn--ls8h"))


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    BINARY = sys.argv.pop(1)
    unittest.main(verbosity=2)
