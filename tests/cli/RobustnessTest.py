#!/usr/bin/env python3
"""The punycode command under stress: long lines around and past the line limit, however
they arrive; memory that runs out; peak memory against what --help states; a terminal and a
coprocess that wait for each answer; standard input and output left non-blocking.

usage: RobustnessTest.py PATH-TO-punycode [unittest arguments, e.g. a test class name]

PUNYCODE_SANITIZE, when set (the sanitizer build), skips the tests that limit or measure
memory: an address-sanitized program reserves terabytes of address space, and its operator
new never throws std::bad_alloc.
"""
import contextlib
import fcntl
import os
import pty
import random
import resource
import select
import subprocess
import sys
import tempfile
import threading
import time
import unittest

BINARY = None
DEADLINE = 60  # seconds for any one run; a hang fails the test instead of stalling CI
SANITIZED = bool(os.environ.get("PUNYCODE_SANITIZE"))
MIB = 1 << 20
UUML = "\u00FC".encode()
ZHE = "\u0436".encode()  # a Cyrillic letter, two bytes


def run(*args, stdin=b"", limit=None):
    """Runs the command on stdin; limit, when given, caps its address space in bytes."""
    def cap():
        resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
    done = subprocess.run([BINARY, *args], input=stdin, capture_output=True, timeout=DEADLINE,
                          preexec_fn=cap if limit else None)
    return done.returncode, done.stdout, done.stderr


@contextlib.contextmanager
def command(*args, **streams):
    """The running command, killed if the test fails while it runs, so that no wait hangs."""
    with subprocess.Popen([BINARY, *args], **streams) as process:
        try:
            yield process
        except BaseException:
            process.kill()
            raise


def run_from_file(*args, stdin):
    """As run, with standard input a regular file: the whole of it is there for each read."""
    with tempfile.TemporaryFile() as source:
        source.write(stdin)
        source.seek(0)
        done = subprocess.run([BINARY, *args], stdin=source, capture_output=True,
                              timeout=DEADLINE)
    return done.returncode, done.stdout, done.stderr


def run_trickled(*args, stdin, seed, most=100000):
    """As run, with standard input a pipe fed in pieces of random sizes, so that the
    command's reads end anywhere: within a line, a line ending, or a UTF-8 sequence."""
    rng = random.Random(seed)
    outputs = {}
    with command(*args, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE) as process:
        readers = [threading.Thread(target=lambda name=name: outputs.update(
            {name: getattr(process, name).read()})) for name in ("stdout", "stderr")]
        for reader in readers:
            reader.start()
        position = 0
        while position < len(stdin):
            size = rng.randint(1, most)
            process.stdin.write(stdin[position:position + size])
            process.stdin.flush()
            position += size
        process.stdin.close()
        for reader in readers:
            reader.join(DEADLINE)
        return process.wait(timeout=DEADLINE), outputs["stdout"], outputs["stderr"]


def read_line(fd, deadline=DEADLINE):
    """Reads one line from fd, waiting at most deadline seconds in all."""
    got = b""
    end = time.monotonic() + deadline
    while not got.endswith(b"\n"):
        ready, _, _ = select.select([fd], [], [], max(0.0, end - time.monotonic()))
        if not ready:
            raise AssertionError("no answer within %d s; so far %r" % (deadline, got[:200]))
        piece = os.read(fd, 1 << 20)
        if not piece:
            raise AssertionError("output ended; so far %r" % got[:200])
        got += piece
    return got


def too_long(limit):
    return b"longer than %d bytes (see --max-line)" % limit


def expected(lines, limit, converted):
    """Output and stderr for (text, ending) lines: each line within limit bytes as the
    command converts it (converted, a list), every other one copied and reported."""
    out, err = [], []
    for number, ((text, ending), conversion) in enumerate(zip(lines, converted), 1):
        if len(text) > limit:
            out.append(text + ending)
            err.append(b"punycode: line %d: %s\n" % (number, too_long(limit)))
        else:
            out.append(conversion + ending)
    return b"".join(out), b"".join(err)


class TestLongLines(unittest.TestCase):
    def test_every_length_around_a_small_limit(self):
        # Lines of 0 to 12 bytes under --max-line=8, with each ending; a last line without
        # one, and one ending in a carriage return alone, which belongs to the ending.
        lines = []
        for length in range(13):
            text = (UUML + b"a" * length)[:length] if length != 1 else b"a"
            for ending in (b"\n", b"\r\n"):
                lines.append((text, ending))
        for final in (b"", b"\r"):
            tail = [(UUML + b"a" * 7, final)]  # 9 bytes: over the limit
            texts = [text for text, _ in lines + tail]
            converted = run(stdin=b"\n".join(texts) + b"\n")[1].split(b"\n")[:-1]
            stdin = b"".join(text + ending for text, ending in lines + tail)
            want = expected(lines + tail, 8, converted)
            for how, result in (("at once", run("--max-line=8", stdin=stdin)),
                                ("byte by byte", run_trickled("--max-line=8", stdin=stdin,
                                                              seed=len(final), most=1))):
                with self.subTest(final=final, how=how):
                    self.assertEqual(result, (1,) + want)

    def test_a_line_at_the_limit_is_converted_and_one_past_it_copied_however_it_arrives(self):
        limit = MIB
        lines = [
            (b"a" * (limit - 2) + UUML, b"\r\n"),         # exactly the limit, then "\r\n"
            (b"b" + UUML + b"cher.de", b"\n"),
            (b"a" * (limit - 1) + UUML, b"\n"),           # one byte over
            (UUML * (3 * limit // 2), b"\n"),             # three times the limit
            (b"", b"\n"),
            (b"a" * (limit - 1) + UUML, b"\r\n"),
            (b"x" + UUML, b"\n"),
            ((b"c" + UUML) * (limit // 2), b""),         # over the limit, no ending
        ]
        converted = [run(stdin=text)[1] if len(text) <= limit else b"" for text, _ in lines]
        want = (1,) + expected(lines, limit, converted)
        stdin = b"".join(text + ending for text, ending in lines)
        self.assertEqual(run_from_file("--max-line=1M", stdin=stdin), want)
        for seed in range(3):
            with self.subTest(seed=seed):
                self.assertEqual(run_trickled("--max-line=1M", stdin=stdin, seed=seed), want)

    def test_each_name_after_standard_input_has_its_own_line_whatever_the_input_ends_with(self):
        for ending in (b"", b"\r", b"\n", b"\r\n"):
            for stdin in (UUML + b".de" + ending, b"x" * (3 * MIB) + ending):
                with self.subTest(ending=ending, size=len(stdin)):
                    line = stdin[:len(stdin) - len(ending)]
                    # The stream's own ending stays; a line feed follows only where none is.
                    want = run("-a", stdin=line)[1] + ending
                    if not ending.endswith(b"\n"):
                        want += b"\n"
                    self.assertEqual(run("-a", "-", "x.com", "-", "y", stdin=stdin),
                                     (0, want + b"x.com\ny\n", b""))

    def test_the_default_limit_is_16_mib(self):
        limit = 16 * MIB
        lines = [(b"a" * (limit - 2) + UUML, b"\n"), (b"a" * (limit - 1) + UUML, b"\n"),
                 (UUML, b"\n")]
        converted = [run(stdin=lines[0][0])[1], b"", b"xn--tda"]
        self.assertTrue(converted[0].startswith(b"xn--" + b"a" * (limit - 2) + b"-"))
        stdin = b"".join(text + ending for text, ending in lines)
        self.assertEqual(run(stdin=stdin), (1,) + expected(lines, limit, converted))

    def test_a_long_line_from_a_pipe_comes_through_whole(self):
        # Many small reads of one long line: each piece must be searched and kept once.
        line = (b"x" + UUML) * (MIB // 2) + b".de"
        code, out, err = run_trickled("-a", stdin=line + b"\n" + UUML + b"\n", seed=7,
                                      most=4096)
        self.assertEqual((code, err), (0, b""))
        self.assertEqual(out, run(stdin=line)[1] + b"\nxn--tda\n")


def proc_status(pid):
    """The address-space peak (VmPeak) and the resident peak (VmHWM) of a live process."""
    fields = {}
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            key, _, value = line.partition(":")
            if key in ("VmPeak", "VmHWM"):
                fields[key] = int(value.split()[0]) * 1024
    return fields


def converse(args, line):
    """Sends one line and waits for its answer, then reads the command's peaks while it
    waits for more input, before ending it."""
    with command(*args, stdin=subprocess.PIPE,
                          stdout=subprocess.PIPE) as process:
        process.stdin.write(line + b"\n")
        process.stdin.flush()
        answer = read_line(process.stdout.fileno())
        peaks = proc_status(process.pid)
    return answer[:-1], peaks


@unittest.skipIf(SANITIZED, "the sanitizers' memory layout hides the command's own")
class TestMemory(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.idle = converse([], b"x")[1]["VmPeak"]

    def test_idle_memory_is_small(self):
        self.assertLess(self.idle, 16 * MIB)

    def test_peak_memory_stays_within_the_bound_that_help_states(self):
        # About 10 MiB (the idle figure) plus at most 80 times the longest line, for the
        # lines that weigh most in each direction: IDNA processing maps U+FDFA to 18 code
        # points. Only a line that maps to many values, beyond 16 of them, which the encoder
        # sorts with scratch memory, takes more than 48 times.
        size = 2 * MIB
        rng = random.Random(32)
        same = ZHE * (size // 2)
        mixed = "".join(chr(rng.randrange(0x410, 0x450)) for _ in range(size // 2)).encode()
        # The Arabic phrase that U+FDFA maps to breaks the Bidi rule: reported and copied.
        many = "\uFDFA".encode() * (size // 3)
        # The same with more than 16 distinct values after mapping, which the encoder sorts
        # with scratch memory; a label of many distinct values that maps to itself; an
        # "xn--" label of many distinct values that decodes long.
        sorted_many = ("\uFDFA" * (size // 3 - 5) + "\u0628\u062A\u062B\u062C\u062D\u062E\u062F"
                       ).encode()
        distinct = "".join(chr(0x4E00 + j % 20000) for j in range(size // 3)).encode()
        distinct_ace = run("-e", stdin=distinct)[1].rstrip(b"\n")
        faulty = (many, sorted_many)
        cases = [("-a", same), ("-a", mixed), ("-a", b"a" * size + UUML),
                 ("-e", same), ("-e", mixed),
                 ("-u", run("-a", stdin=same)[1]), ("-u", run("-a", stdin=mixed)[1]),
                 ("-d", run("-e", stdin=same)[1]), ("-d", run("-e", stdin=mixed)[1]),
                 ("-a", many), ("-u", many), ("-a", sorted_many), ("-u", sorted_many),
                 ("-a", distinct), ("-u", b"xn--" + distinct_ace), ("-d", distinct_ace)]
        for option, line in cases:
            with self.subTest(option=option, line=line[:12]):
                want = run(option, stdin=line)
                self.assertEqual((want[0], want[2]),
                                 (1, b'punycode: line 1: label 1 "' + many[:39] + b'...": B2: a '
                                  b"right-to-left label may hold only right-to-left letters, "
                                  b"digits and neutral characters\n")
                                 if line in faulty else (0, b""))
                answer, peaks = converse([option], line)
                self.assertEqual(answer, want[1])
                bound = 80 if line is sorted_many else 48
                self.assertLessEqual(peaks["VmPeak"], self.idle + bound * len(line),
                                     "%.1f times the line" % ((peaks["VmPeak"] - self.idle)
                                                              / len(line)))

    def test_a_line_that_memory_cannot_hold_is_copied_and_nothing_else_is_lost(self):
        size = 8 * MIB
        cases = [("-a", ZHE * (size // 2)), ("-u", b"xn--" + b"a" * size + b"-9ca"),
                 ("-e", ZHE * (size // 2)), ("-d", b"a" * size + b"-9ca")]
        before = [UUML + b".n%d" % j for j in range(1000)]
        after = [b"b" + UUML + b"cher", b"last"]
        for option, line in cases:
            small = before + after
            if option in ("-u", "-d"):
                small = run("-a" if option == "-u" else "-e",
                            stdin=b"\n".join(small) + b"\n")[1].split(b"\n")[:-1]
            want_small = run(option, stdin=b"\n".join(small) + b"\n")[1].split(b"\n")[:-1]
            stdin = b"\n".join(small[:1000] + [line] + small[1000:]) + b"\n"
            want = b"\n".join(want_small[:1000] + [line] + want_small[1000:]) + b"\n"
            # Too little to convert the line (holding it takes less than twice its size),
            # and too little even to hold it.
            for share in (2, 0.5):
                with self.subTest(option=option, share=share):
                    self.assertEqual(run(option, stdin=stdin, limit=self.idle + int(share * size)),
                                     (1, want, b"punycode: line 1001: too long to convert\n"))

    def test_a_line_without_the_memory_of_its_linear_path_is_reported_at_once(self):
        # 300,000 distinct values: the in-place loops that need no memory would take many
        # minutes for it; the limit leaves room to hold the line but not to sort it.
        line = "".join(chr(0x20000 + j) for j in range(300000)).encode()
        ace = run("-e", stdin=line)[1].rstrip(b"\n")
        for option, text in (("-a", line), ("-e", line), ("-u", b"xn--" + ace), ("-d", ace)):
            with self.subTest(option=option):
                self.assertEqual(run(option, stdin=text + b"\n", limit=self.idle + 3 * len(text)),
                                 (1, text + b"\n", b"punycode: line 1: too long to convert\n"))

    def test_a_line_over_the_limit_is_never_held_whole(self):
        line = b"a" * (40 * MIB) + UUML
        stdin = UUML + b".de\n" + line + b"\r\n" + UUML + b"\n"
        want_out = b"xn--tda.de\n" + line + b"\r\nxn--tda\n"
        # The default limit holds up to 16 MiB and one read; --max-line=1M, about 2 MiB.
        for args, room in (([], 20 * MIB), (["--max-line=1M"], 2 * MIB)):
            with self.subTest(args=args):
                limit = 16 * MIB if not args else MIB
                self.assertEqual(run(*args, stdin=stdin, limit=self.idle + room),
                                 (1, want_out, b"punycode: line 2: %s\n" % too_long(limit)))


class TestInteractive(unittest.TestCase):
    NAMES = [(b"b" + UUML + b"cher.de", b"xn--bcher-kva.de"), (b"example.com", b"example.com"),
             (UUML, b"xn--tda")]

    def test_a_terminal_gets_each_answer_as_soon_as_its_line_is_typed(self):
        master, slave = pty.openpty()
        try:
            with command(stdin=slave, stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE) as process:
                os.close(slave)
                for name, answer in self.NAMES:
                    os.write(master, name + b"\n")
                    self.assertEqual(read_line(process.stdout.fileno()), answer + b"\n")
                os.write(master, b"\x04")  # Ctrl-D: the end of the input
                self.assertEqual(process.wait(timeout=DEADLINE), 0)
                self.assertEqual(process.stderr.read(), b"")
        finally:
            os.close(master)

    def test_a_coprocess_gets_each_answer_before_it_sends_the_next_line(self):
        for args in ([], ["--line-buffered"], ["-u"]):
            with self.subTest(args=args):
                with command(*args, stdin=subprocess.PIPE,
                                      stdout=subprocess.PIPE, stderr=subprocess.PIPE) as process:
                    for name, answer in self.NAMES:
                        line, want = (answer, name) if args == ["-u"] else (name, answer)
                        process.stdin.write(line + b"\n")
                        process.stdin.flush()
                        self.assertEqual(read_line(process.stdout.fileno()), want + b"\n")
                    process.stdin.close()
                    self.assertEqual(process.wait(timeout=DEADLINE), 0)
                    self.assertEqual(process.stdout.read() + process.stderr.read(), b"")


def non_blocking(fd):
    fcntl.fcntl(fd, fcntl.F_SETFL, fcntl.fcntl(fd, fcntl.F_GETFL) | os.O_NONBLOCK)


class TestNonBlocking(unittest.TestCase):
    STDIN = b"".join(b"n%d.b" % j + UUML + b"cher.de\n" for j in range(200000))

    @classmethod
    def setUpClass(cls):
        cls.want = run(stdin=cls.STDIN)
        assert cls.want[0] == 0 and len(cls.want[1]) > 4 * MIB

    def test_output_that_would_block_is_waited_for(self):
        # A pipe holds 64 KiB; the reader sleeps first, so that writes must wait.
        reader, writer = os.pipe()
        non_blocking(writer)
        chunks = []
        with tempfile.TemporaryFile() as source:
            source.write(self.STDIN)
            source.seek(0)
            with command(stdin=source, stdout=writer,
                                  stderr=subprocess.PIPE) as process:
                os.close(writer)
                time.sleep(0.3)
                with os.fdopen(reader, "rb") as output:
                    while True:
                        piece = output.read(1 << 16)
                        if not piece:
                            break
                        chunks.append(piece)
                        time.sleep(0.0005)
                err = process.stderr.read()
        self.assertEqual((process.wait(timeout=DEADLINE), b"".join(chunks), err), self.want)

    def test_input_that_would_block_is_waited_for(self):
        reader, writer = os.pipe()
        non_blocking(reader)
        # The writer pauses between pieces, so that reads find the pipe empty.
        def feed():
            with os.fdopen(writer, "wb") as source:
                for start in range(0, len(self.STDIN), 1 << 18):
                    source.write(self.STDIN[start:start + (1 << 18)])
                    source.flush()
                    time.sleep(0.02)

        with command(stdin=reader, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE) as process:
            os.close(reader)
            feeder = threading.Thread(target=feed)
            feeder.start()
            out, err = process.communicate(timeout=DEADLINE)
            feeder.join()
        self.assertEqual((process.returncode, out, err), self.want)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    BINARY = sys.argv.pop(1)
    unittest.main(verbosity=2)
