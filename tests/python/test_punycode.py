# The punycode module: conversions and options, errors and types, batches, the idna-package
# forms, the codec, the display decision, IDNA2008, and agreement with the C++ routines on
# generated names.
import pickle

import pytest
from hypothesis import given, settings
from hypothesis import strategies as st

import punycode
from punycode import Idna2008Error, IdnaError

# Pieces that reach every path: ASCII, capitals, xn-- labels valid and not, joiners,
# right-to-left letters and digits, full-width forms, other full stops, combining marks.
PIECES = ["www", "example", "B\u00fccher", "xn--bcher-kva", "xn--a-", "xn--ls8h",
          "\U0001F4A9", "\u65e5\u672c", "\u3002", "a\u200cb", "\u05d0\u05d1", "\u0661",
          "-x-", "ab--c", "STRA\u00dfE", "\uff11", "\u0301a", ".", "1", "\ud800"]
names = st.lists(st.sampled_from(PIECES), min_size=0, max_size=6).map("".join)
option_sets = st.fixed_dictionaries(
    {},
    optional={key: st.booleans() for key in ["check_hyphens", "check_bidi", "check_joiners",
                                             "std3_rules", "transitional", "verify_dns_length"]},
)


@pytest.mark.parametrize(
    "name, options, ascii, unicode",
    [
        ("B\u00fccher.Example", {}, "xn--bcher-kva.example", "b\u00fccher.example"),
        ("\U0001F4A9.la", {}, "xn--ls8h.la", "\U0001F4A9.la"),
        ("\u65e5\u672c\u3002jp", {}, "xn--wgv71a.jp", "\u65e5\u672c.jp"),
        ("stra\u00dfe.de", {}, "xn--strae-oqa.de", "stra\u00dfe.de"),
        ("stra\u00dfe.de", {"transitional": True}, "strasse.de", "strasse.de"),
        ("-a.de", {}, "-a.de", "-a.de"),
        ("a_b.de", {}, "a_b.de", "a_b.de"),
    ],
)
def test_conversions(name, options, ascii, unicode):
    assert punycode.to_ascii(name, **options) == ascii
    assert punycode.to_unicode(name, **options) == unicode


@pytest.mark.parametrize(
    "name, options, codes",
    [
        ("-a.de", {"check_hyphens": True}, ("V3",)),
        ("-a.de", {"strict": True}, ("V3",)),
        ("a_b.de", {"std3_rules": True}, ("U1",)),
        ("a_b.de", {"strict": True}, ("U1",)),
        ("a" * 64 + ".de", {"verify_dns_length": True}, ("A4_2",)),
        ("a\u200cb", {}, ("C1",)),
        ("a\ud800.de", {}, ("V7", "A3")),
        ("xn--a-.de", {}, ("P4",)),
    ],
)
def test_errors_carry_codes_and_a_sentence(name, options, codes):
    with pytest.raises(IdnaError) as raised:
        punycode.to_ascii(name, **options)
    error = raised.value
    assert isinstance(error, ValueError)
    assert error.codes == codes
    assert error.name == name
    assert error.errors != 0 and punycode.error_codes(error.errors) == " ".join(codes)
    assert " ".join(codes) in str(error) and repr(name) in str(error)
    # An error crosses processes whole.
    again = pickle.loads(pickle.dumps(error))
    assert (again.codes, again.errors, str(again)) == (error.codes, error.errors, str(error))


def test_empty_names_and_labels():
    # ToASCII lets empty labels pass unless lengths are checked; ToUnicode never does.
    assert punycode.to_ascii("") == "" and punycode.to_ascii("a..b") == "a..b"
    for name in ["", "a..b"]:
        with pytest.raises(IdnaError) as raised:
            punycode.to_unicode(name)
        assert raised.value.codes == ("X4_2",)


def test_options_override_strict():
    assert punycode.to_ascii("-a.de", strict=True, check_hyphens=False) == "-a.de"
    with pytest.raises(IdnaError):
        punycode.to_ascii("-a.de", strict=True)
    assert punycode.to_ascii("a\u200cb", check_joiners=False) == "xn--ab-j1t"


@pytest.mark.parametrize("bad", [b"example.com", 42, None, ["a"]])
def test_type_error_for_non_strings(bad):
    for routine in (punycode.to_ascii, punycode.to_unicode, punycode.punycode_encode):
        with pytest.raises(TypeError):
            routine(bad)
    with pytest.raises(TypeError):
        punycode.to_ascii_many(["a.de", bad])
    with pytest.raises(TypeError):
        punycode.to_ascii_many(42)


def test_arguments_as_python_passes_them():
    assert punycode.to_ascii(name="B\u00fccher.de") == "xn--bcher-kva.de"
    assert punycode.to_unicode(name="xn--ls8h", check_bidi=None) == "\U0001F4A9"
    assert punycode.to_ascii("-a.de", check_hyphens=0) == "-a.de"  # any truth value
    for call in [lambda: punycode.to_ascii(), lambda: punycode.to_ascii("a", "b"),
                 lambda: punycode.to_ascii("a", name="b"), lambda: punycode.to_unicode("a", x=1)]:
        with pytest.raises(TypeError):
            call()


def test_unknown_keyword_and_on_error_are_refused():
    with pytest.raises(TypeError):
        punycode.to_ascii("a.de", check_hyphen=True)
    with pytest.raises(ValueError):
        punycode.to_ascii_many(["a.de"], on_error="ignore")


def test_batches_lose_nothing():
    batch = ["a.de", "a\u200cb", "B\u00fccher.de", "xn--a-", "", "\ud800"]
    assert punycode.to_ascii_many(batch) == ["a.de", None, "xn--bcher-kva.de", None, "", None]
    results, bits = punycode.to_ascii_many(iter(batch), with_errors=True)
    assert results[2] == "xn--bcher-kva.de" and len(results) == len(batch)
    assert [punycode.error_codes(b) for b in bits] == ["", "C1", "", "P4", "", "V7 A3"]
    assert punycode.to_unicode_many(("xn--ls8h", "xn--a-")) == ["\U0001F4A9", None]
    with pytest.raises(IdnaError) as raised:
        punycode.to_ascii_many(batch, on_error="raise")
    assert raised.value.name == "a\u200cb"
    assert punycode.to_ascii_many([]) == []
    assert punycode.to_ascii_many(n for n in ["x.de"]) == ["x.de"]


@pytest.mark.parametrize(
    "call, expected",
    [
        (lambda: punycode.encode("\u30c9\u30e1\u30a4\u30f3.\u30c6\u30b9\u30c8"),
         b"xn--eckwd4c7c.xn--zckzah"),
        (lambda: punycode.decode(b"xn--eckwd4c7c.xn--zckzah"),
         "\u30c9\u30e1\u30a4\u30f3.\u30c6\u30b9\u30c8"),
        (lambda: punycode.encode("K\u00f6nigsg\u00e4\u00dfchen", uts46=True),
         b"xn--knigsgchen-b4a3dun"),
        (lambda: punycode.encode("K\u00f6nigsg\u00e4\u00dfchen", uts46=True, transitional=True),
         b"xn--knigsgsschen-lcb0w"),
        (lambda: punycode.encode("example.com."), b"example.com."),
        (lambda: punycode.encode("Example.com"), b"example.com"),
        (lambda: punycode.encode(b"example.com"), b"example.com"),
        (lambda: punycode.decode("xn--ls8h.la", uts46=True), "\U0001F4A9.la"),
    ],
)
def test_idna_package_forms(call, expected):
    assert call() == expected


@pytest.mark.parametrize(
    "call",
    [
        lambda: punycode.encode("K\u00f6nigsg\u00e4\u00dfchen"),  # mapping needs uts46=True
        lambda: punycode.encode("\uff11.com"),
        lambda: punycode.encode("a\u3002b", strict=True),
        lambda: punycode.encode("a" * 64 + ".com"),
        lambda: punycode.encode("ab--c.com"),
        lambda: punycode.encode("a_b.com", uts46=True, std3_rules=True),
        lambda: punycode.encode(""),
        lambda: punycode.decode("xn--a-.com"),
    ],
)
def test_idna_package_forms_raise_idna_errors(call):
    with pytest.raises(IdnaError):
        call()


def test_codec():
    assert punycode.punycode_encode("b\u00fccher") == "bcher-kva"
    assert punycode.punycode_decode("bcher-kva") == "b\u00fccher"
    assert punycode.punycode_decode(b"ls8h") == "\U0001F4A9"
    with pytest.raises(ValueError):
        punycode.punycode_decode("a-?")
    with pytest.raises(ValueError):
        punycode.punycode_encode("\ud800")


@given(st.text())
def test_codec_round_trip(text):
    assert punycode.punycode_decode(punycode.punycode_encode(text)) == text


@settings(max_examples=300, deadline=None)
@given(names)
def test_round_trips(name):
    try:
        ascii = punycode.to_ascii(name)
    except IdnaError:
        return
    assert ascii.isascii()
    try:
        unicode = punycode.to_unicode(ascii)
    except IdnaError as error:
        assert error.codes == ("X4_2",)  # an empty label, which only ToUnicode refuses
        return
    assert punycode.to_ascii(unicode) == ascii
    assert punycode.to_unicode(name) == unicode


@settings(max_examples=60, deadline=None)
@given(st.lists(st.one_of(names, st.text(max_size=20)), min_size=1, max_size=60), option_sets)
def test_agreement_with_cpp(oracle, batch, options):
    for form, one, many in [("ascii", punycode.to_ascii, punycode.to_ascii_many),
                            ("unicode", punycode.to_unicode, punycode.to_unicode_many)]:
        expected = oracle.convert(form, batch, **options)
        results, bits = many(batch, with_errors=True, **options)
        assert bits == [errors for _, errors in expected]
        assert results == [None if errors else result for result, errors in expected]
        for name, (result, errors) in zip(batch, expected):
            if errors:
                with pytest.raises(IdnaError) as raised:
                    one(name, **options)
                assert raised.value.errors == errors
            else:
                assert one(name, **options) == result


def test_batches_from_many_threads_at_once():
    # The GIL is released while converting: threads converting at once must each get the
    # serial answer, and one converting a list that another thread changes meanwhile must
    # still give one well-formed item per name (the batch holds its own references).
    import threading

    batch = [p + "." + q for p in PIECES for q in PIECES] * 20
    expected = punycode.to_ascii_many(batch)
    shared = list(batch)
    results, changing = [], []

    def mutate():
        for i in range(20000):
            shared[i % len(shared)] = "x%d.de" % i

    threads = [threading.Thread(target=lambda: results.append(punycode.to_ascii_many(batch)))
               for _ in range(4)]
    threads.append(threading.Thread(target=lambda: changing.append(punycode.to_ascii_many(shared))))
    threads.append(threading.Thread(target=mutate))
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert results == [expected] * 4
    assert len(changing[0]) == len(batch)
    assert all(r is None or isinstance(r, str) for r in changing[0])


# Reason bits of the display decision (TDisplayReason) and IDNA2008 error bits (TIdna2008Error).
IDNA_ERROR, MIXED_SCRIPTS, WHOLE_SCRIPT, KNOWN_LOOK_ALIKE = 1 << 0, 1 << 2, 1 << 8, 1 << 14
DISALLOWED, UPPER_CASE, HYPHEN_EDGE, PUNYCODE = 1 << 0, 1 << 2, 1 << 5, 1 << 10
TRUSTED = punycode.KnownNames(["paypal.com", "example.com"])


@pytest.mark.parametrize(
    "name, options, shown, reasons",
    [
        ("B\u00fccher.de", {}, "b\u00fccher.de", 0),
        ("p\u0430ypal.com", {}, "xn--pypal-4ve.com", MIXED_SCRIPTS),
        ("p\u0430ypal.com", {"known": TRUSTED}, "xn--pypal-4ve.com",
         MIXED_SCRIPTS | KNOWN_LOOK_ALIKE),
        ("paypal.com", {"known": TRUSTED}, "paypal.com", 0),
        ("\u0430\u0440\u0440\u04cf\u0435.com", {}, "\u0430\u0440\u0440\u04cf\u0435.com", 0),
        ("\u0430\u0440\u0440\u04cf\u0435.com", {"strict": True}, "xn--80ak6aa92e.com",
         WHOLE_SCRIPT),
        ("a\u200cb.de", {}, "xn--ab-j1t.de", IDNA_ERROR),  # an error is no exception here
    ],
)
def test_display(name, options, shown, reasons):
    assert punycode.to_display(name, **options) == shown
    assert punycode.to_display(name, with_reasons=True, **options) == (shown, reasons)
    assert punycode.to_display_many([name, name], with_reasons=True, **options) == (
        [shown, shown], [reasons, reasons])


def test_display_reasons_known_names_and_skeletons():
    assert punycode.display_reason_text(MIXED_SCRIPTS | KNOWN_LOOK_ALIKE) == (
        "mixes scripts, looks like a known name")
    assert punycode.display_reason_text(0) == ""
    assert len(TRUSTED) == 2
    assert TRUSTED.is_look_alike("p\u0430ypal.com") and not TRUSTED.is_look_alike("paypal.com")
    assert punycode.skeleton("p\u0430ypal") == punycode.skeleton("paypal")
    assert punycode.skeleton("b\u00fccher") != punycode.skeleton("bucher")
    assert punycode.to_display_many([]) == []


@pytest.mark.parametrize(
    "form, name, options, expected",
    [
        ("ascii", "b\u00fccher.de", {}, "xn--bcher-kva.de"),
        ("ascii", "ABC.de", {"mode": "lookup"}, "abc.de"),
        ("ascii", "B\u00fccher.de", {"mode": "lookup", "map_first": True}, "xn--bcher-kva.de"),
        ("ascii", "a\u3002de", {"all_full_stops": True}, "a.de"),
        ("unicode", "xn--bcher-kva.de", {"mode": "lookup"}, "b\u00fccher.de"),
    ],
)
def test_idna2008(form, name, options, expected):
    routine = punycode.idna2008_to_ascii if form == "ascii" else punycode.idna2008_to_unicode
    assert routine(name, **options) == expected


@pytest.mark.parametrize(
    "form, name, options, errors, result",
    [
        ("ascii", "B\u00fccher.de", {}, UPPER_CASE, "xn--Bcher-kva.de"),
        ("ascii", "\U0001F4A9.la", {"mode": "lookup"}, DISALLOWED, "xn--ls8h.la"),
        ("ascii", "-a.de", {}, HYPHEN_EDGE, "-a.de"),
        ("unicode", "xn--a-.de", {}, PUNYCODE, "xn--a-.de"),
    ],
)
def test_idna2008_errors_carry_bits_and_a_sentence(form, name, options, errors, result):
    routine = punycode.idna2008_to_ascii if form == "ascii" else punycode.idna2008_to_unicode
    with pytest.raises(Idna2008Error) as raised:
        routine(name, **options)
    error = raised.value
    assert isinstance(error, ValueError) and not isinstance(error, IdnaError)
    assert (error.name, error.errors, error.result) == (name, errors, result)
    assert error.text and error.text in str(error) and repr(name) in str(error)
    again = pickle.loads(pickle.dumps(error))
    assert (again.errors, again.text, str(again)) == (error.errors, error.text, str(error))


@pytest.mark.parametrize("bad", [b"example.com", 42, None])
def test_new_routines_refuse_non_strings(bad):
    for routine in (punycode.to_display, punycode.skeleton, punycode.idna2008_to_ascii,
                    punycode.idna2008_to_unicode, TRUSTED.is_look_alike):
        with pytest.raises(TypeError):
            routine(bad)
    with pytest.raises(TypeError):
        punycode.to_display_many(["a.de", bad])
    with pytest.raises(TypeError):
        punycode.KnownNames(["a.de", bad])
    with pytest.raises(TypeError):
        punycode.to_display("a.de", known="a.de")
    with pytest.raises(ValueError):
        punycode.idna2008_to_ascii("a.de", mode="resolver")


@settings(max_examples=40, deadline=None)
@given(st.lists(st.one_of(names, st.text(max_size=20)), min_size=1, max_size=60), st.booleans())
def test_display_agrees_with_cpp(oracle, batch, strict):
    expected = oracle.convert("display", batch, strict_display=strict)
    assert punycode.to_display_many(batch, strict=strict, with_reasons=True) == (
        [shown for shown, _ in expected], [reasons for _, reasons in expected])
    for name, pair in zip(batch, expected):
        assert punycode.to_display(name, strict=strict, with_reasons=True) == pair


@settings(max_examples=40, deadline=None)
@given(st.lists(st.one_of(names, st.text(max_size=20)), min_size=1, max_size=40),
       st.sampled_from(["registration", "lookup"]), st.booleans())
def test_idna2008_agrees_with_cpp(oracle, batch, mode, map_first):
    for form, routine in [("ascii", punycode.idna2008_to_ascii),
                          ("unicode", punycode.idna2008_to_unicode)]:
        expected = oracle.convert("idna2008-" + form, batch, mode=mode, map_first=map_first)
        for name, (result, errors) in zip(batch, expected):
            if errors:
                with pytest.raises(Idna2008Error) as raised:
                    routine(name, mode=mode, map_first=map_first)
                assert raised.value.errors == errors
            else:
                assert routine(name, mode=mode, map_first=map_first) == result
