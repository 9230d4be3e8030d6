// The extension module punycode._punycode: the library's conversions, display decision and
// IDNA2008 for Python, on str in and str out. Names are read from Python's own UTF-8 form of
// a str, without a copy; the batch forms hold the GIL only to read their names and to make
// their results.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <punycode/PunyCode.h>

namespace py = pybind11;

namespace PunyCode {
namespace {

// IdnaError lives in punycode/_errors.py, where its message is put together.
py::object& IdnaErrorClass() {
  // Leaked on purpose: a class object outlives the module, and no destructor may run after
  // the interpreter is gone.
  static py::object* errorClass =
      new py::object(py::module_::import("punycode._errors").attr("IdnaError"));
  return *errorClass;
}

[[noreturn]] void RaiseIdnaError(py::handle name, TIdnaErrors errors, std::string_view result,
                                 const char* why = nullptr) {
  py::object error = IdnaErrorClass()(
      name, errors, py::str(IdnaErrorCodes(errors)),
      py::reinterpret_steal<py::object>(
          PyUnicode_DecodeUTF8(result.data(), static_cast<Py_ssize_t>(result.size()), "replace")),
      why == nullptr ? py::none() : py::object(py::str(why)), py::str(IdnaErrorText(errors)));
  PyErr_SetObject(IdnaErrorClass().ptr(), error.ptr());
  throw py::error_already_set();
}

py::object& Idna2008ErrorClass() {
  static py::object* errorClass =
      new py::object(py::module_::import("punycode._errors").attr("Idna2008Error"));
  return *errorClass;
}

[[noreturn]] void RaiseIdna2008Error(py::handle name, TIdna2008Errors errors,
                                     std::string_view result) {
  py::object error =
      Idna2008ErrorClass()(name, errors, py::str(Idna2008ErrorText(errors)),
                           py::reinterpret_steal<py::object>(PyUnicode_DecodeUTF8(
                               result.data(), static_cast<Py_ssize_t>(result.size()), "replace")));
  PyErr_SetObject(Idna2008ErrorClass().ptr(), error.ptr());
  throw py::error_already_set();
}

// The UTF-8 of a str. Python keeps it with the str, so the view lives as long as text does;
// a str with lone surrogates has none, and gets them encoded (ill-formed, so an error V7)
// into keep, which the caller holds as long as the view.
std::string_view Utf8Of(py::handle text, py::object& keep, const char* what) {
  if (!PyUnicode_Check(text.ptr())) {
    throw py::type_error(std::string(what) + " must be str, not " + Py_TYPE(text.ptr())->tp_name);
  }
  Py_ssize_t size = 0;
  if (const char* data = PyUnicode_AsUTF8AndSize(text.ptr(), &size)) {
    return {data, static_cast<std::size_t>(size)};
  }
  PyErr_Clear();
  keep = py::reinterpret_steal<py::object>(
      PyUnicode_AsEncodedString(text.ptr(), "utf-8", "surrogatepass"));
  if (!keep) throw py::error_already_set();
  return {PyBytes_AS_STRING(keep.ptr()), static_cast<std::size_t>(PyBytes_GET_SIZE(keep.ptr()))};
}

py::str StrOf(std::string_view text) {
  // ASCII, as every ToASCII result without errors is, goes straight into a new str.
  bool ascii = true;
  for (const char c : text)
    ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  PyObject* result = nullptr;
  if (ascii) {
    result = PyUnicode_New(static_cast<Py_ssize_t>(text.size()), 127);
    if (result != nullptr && !text.empty()) {
      std::memcpy(PyUnicode_1BYTE_DATA(result), text.data(), text.size());
    }
  } else {
    // Results are UTF-8 made from UTF-8; "replace" only guards against what a caller's lone
    // surrogates became.
    result = PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "replace");
  }
  if (result == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::str>(result);
}

// Keyword options, each None unless given: strict=True starts from StrictIdnaOptions, the
// others then set what they name.
TIdnaOptions OptionsOf(std::optional<bool> checkHyphens, std::optional<bool> checkBidi,
                       std::optional<bool> checkJoiners, std::optional<bool> std3Rules,
                       std::optional<bool> transitional, std::optional<bool> verifyDnsLength,
                       std::optional<bool> ignoreInvalidPunycode, bool strict) {
  TIdnaOptions options = strict ? StrictIdnaOptions : TIdnaOptions{};
  if (checkHyphens) options.CheckHyphens = *checkHyphens;
  if (checkBidi) options.CheckBidi = *checkBidi;
  if (checkJoiners) options.CheckJoiners = *checkJoiners;
  if (std3Rules) options.UseStd3AsciiRules = *std3Rules;
  if (transitional) options.Transitional = *transitional;
  if (verifyDnsLength) options.VerifyDnsLength = *verifyDnsLength;
  if (ignoreInvalidPunycode) options.IgnoreInvalidPunycode = *ignoreInvalidPunycode;
  return options;
}

using TAppend = void (*)(std::string&, std::string_view, TIdnaErrors&, const TIdnaOptions&);

py::str ConvertOne(TAppend append, py::handle name, const TIdnaOptions& options) {
  py::object keep;
  const std::string_view text = Utf8Of(name, keep, "name");
  std::string result;
  TIdnaErrors errors = 0;
  append(result, text, errors, options);
  if (errors != 0) RaiseIdnaError(name, errors, result);
  return StrOf(result);
}

enum TOnError { oeNone, oeRaise };

TOnError OnErrorOf(const std::string& onError) {
  if (onError == "none") return oeNone;
  if (onError == "raise") return oeRaise;
  throw py::value_error("on_error must be 'none' or 'raise', not '" + onError + "'");
}

// The batch forms, a block of names at a time: read the block's names (GIL held), convert
// them into one buffer (GIL released), make their results. Blocks keep the buffers small
// enough to stay in cache; every input item has its place in the result.
// convert(result, name) appends one result and returns its bits; bitsAreErrors says whether
// bits make a name one in error (the display decision's reasons do not).
template <typename TConvert>
py::object ConvertMany(TConvert convert, py::handle names, TOnError onError, bool withErrors,
                       bool bitsAreErrors) {
  // A tuple of its own holds each name, and so its UTF-8, alive while the GIL is released.
  const py::object items = py::reinterpret_steal<py::object>(PySequence_Tuple(names.ptr()));
  if (!items) {
    if (PyErr_ExceptionMatches(PyExc_TypeError)) {
      PyErr_Clear();
      throw py::type_error("names must be an iterable of str");
    }
    throw py::error_already_set();
  }
  const auto count = static_cast<std::size_t>(PyTuple_GET_SIZE(items.ptr()));
  const auto item = [&](std::size_t i) {
    return PyTuple_GET_ITEM(items.ptr(), static_cast<Py_ssize_t>(i));
  };
  py::list converted(count);
  py::list bits(withErrors ? count : 0);

  constexpr std::size_t Block = 1024;
  std::vector<py::object> keeps;
  std::vector<std::string_view> texts;
  std::vector<std::size_t> ends;
  std::vector<std::uint32_t> errors;
  std::string results;
  for (std::size_t first = 0; first < count; first += Block) {
    const std::size_t size = std::min(Block, count - first);
    keeps.clear();
    texts.resize(size);
    ends.resize(size);
    errors.resize(size);
    for (std::size_t i = 0; i < size; ++i) {
      py::object keep;
      texts[i] = Utf8Of(item(first + i), keep, "each name");
      if (keep) keeps.push_back(std::move(keep));
    }
    {
      py::gil_scoped_release release;
      results.clear();
      for (std::size_t i = 0; i < size; ++i) {
        errors[i] = convert(results, texts[i]);
        ends[i] = results.size();
      }
    }
    std::size_t begin = 0;
    for (std::size_t i = 0; i < size; ++i) {
      const std::string_view result(results.data() + begin, ends[i] - begin);
      begin = ends[i];
      const auto at = static_cast<Py_ssize_t>(first + i);
      if (errors[i] == 0 || !bitsAreErrors) {
        PyList_SET_ITEM(converted.ptr(), at, StrOf(result).release().ptr());
      } else if (onError == oeRaise) {
        RaiseIdnaError(item(first + i), errors[i], result);
      } else {
        PyList_SET_ITEM(converted.ptr(), at, py::none().release().ptr());
      }
      if (withErrors) PyList_SET_ITEM(bits.ptr(), at, py::int_(errors[i]).release().ptr());
    }
  }
  if (!withErrors) return converted;
  return py::make_tuple(converted, bits);
}

py::object ConvertMany(TAppend append, py::handle names, const TIdnaOptions& options,
                       TOnError onError, bool withErrors) {
  return ConvertMany(
      [append, &options](std::string& result, std::string_view name) {
        TIdnaErrors errors = 0;
        append(result, name, errors, options);
        return errors;
      },
      names, onError, withErrors, /*bitsAreErrors=*/true);
}

// The display decision: strict=True for StrictDisplayOptions, known a KnownNames or None.
TDisplayOptions DisplayOptionsOf(bool strict, const TKnownNames* known) {
  TDisplayOptions options = strict ? StrictDisplayOptions : DefaultDisplayOptions;
  options.KnownNames = known;
  return options;
}

py::object ToDisplay(py::handle name, bool strict, const TKnownNames* known, bool withReasons) {
  py::object keep;
  const std::string_view text = Utf8Of(name, keep, "name");
  std::string result;
  TDisplayReasons reasons = 0;
  AppendIdnaToDisplay(result, text, reasons, DisplayOptionsOf(strict, known));
  if (!withReasons) return StrOf(result);
  return py::make_tuple(StrOf(result), reasons);
}

py::object ToDisplayMany(py::handle names, bool strict, const TKnownNames* known,
                         bool withReasons) {
  const TDisplayOptions options = DisplayOptionsOf(strict, known);
  return ConvertMany(
      [&options](std::string& result, std::string_view name) {
        TDisplayReasons reasons = 0;
        AppendIdnaToDisplay(result, name, reasons, options);
        return reasons;
      },
      names, oeNone, withReasons, /*bitsAreErrors=*/false);
}

TKnownNames KnownNamesOf(py::handle names) {
  const py::object items = py::reinterpret_steal<py::object>(PySequence_Tuple(names.ptr()));
  if (!items) {
    if (PyErr_ExceptionMatches(PyExc_TypeError)) {
      PyErr_Clear();
      throw py::type_error("names must be an iterable of str");
    }
    throw py::error_already_set();
  }
  std::vector<std::string> list;
  for (const py::handle item : items) {
    py::object keep;
    list.emplace_back(Utf8Of(item, keep, "each name"));
  }
  return TKnownNames(list);
}

TIdna2008Options Idna2008OptionsOf(const std::string& mode, bool mapFirst, bool allFullStops) {
  TIdna2008Options options;
  if (mode == "registration") {
    options.Mode = imRegistration;
  } else if (mode == "lookup") {
    options.Mode = imLookup;
  } else {
    throw py::value_error("mode must be 'registration' or 'lookup', not '" + mode + "'");
  }
  options.MapFirst = mapFirst;
  options.AllFullStops = allFullStops;
  return options;
}

using TIdna2008Append = void (*)(std::string&, std::string_view, TIdna2008Errors&,
                                 const TIdna2008Options&);

py::str Idna2008One(TIdna2008Append append, py::handle name, const std::string& mode, bool mapFirst,
                    bool allFullStops) {
  const TIdna2008Options options = Idna2008OptionsOf(mode, mapFirst, allFullStops);
  py::object keep;
  const std::string_view text = Utf8Of(name, keep, "name");
  std::string result;
  TIdna2008Errors errors = 0;
  append(result, text, errors, options);
  if (errors != 0) RaiseIdna2008Error(name, errors, result);
  return StrOf(result);
}

// encode and decode of the most used IDNA package: a name given as bytes is ASCII.
py::object TextOf(py::handle name) {
  if (PyBytes_Check(name.ptr()) || PyByteArray_Check(name.ptr())) {
    py::object text = py::reinterpret_steal<py::object>(
        PyUnicode_FromEncodedObject(name.ptr(), "ascii", "strict"));
    if (!text) throw py::error_already_set();
    return text;
  }
  if (!PyUnicode_Check(name.ptr())) {
    throw py::type_error(std::string("name must be str or bytes, not ") +
                         Py_TYPE(name.ptr())->tp_name);
  }
  return py::reinterpret_borrow<py::object>(name);
}

bool StartsWithAce(std::string_view label) {
  if (label.size() < 4) return false;
  for (std::size_t i = 0; i < 4; ++i) {
    const char c = label[i] >= 'A' && label[i] <= 'Z' ? static_cast<char>(label[i] + 32) : label[i];
    if (c != AcePrefix[i]) return false;
  }
  return true;
}

// Without uts46 the package maps nothing: a label that mapping would change is refused
// instead, except for the capitals of an all-ASCII label, which lower as they would.
bool NeedsMapping(std::string_view text) {
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('.', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view label = text.substr(start, end - start);
    start = end + 1;
    if (StartsWithAce(label)) continue;
    bool ascii = true;
    for (const char c : label)
      ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    TIdnaErrors errors = 0;
    const TIdnaOptions plain{.CheckBidi = false, .CheckJoiners = false};
    const std::string mapped = IdnaToUnicode(label, errors, plain);
    if (mapped.size() != label.size()) return true;
    for (std::size_t i = 0; i < label.size(); ++i) {
      const char c =
          ascii && label[i] >= 'A' && label[i] <= 'Z' ? static_cast<char>(label[i] + 32) : label[i];
      if (c != mapped[i]) return true;
    }
  }
  return false;
}

py::object Compatible(bool toAscii, py::handle given, bool strict, bool uts46, bool std3Rules,
                      bool transitional) {
  const py::object name = TextOf(given);
  py::object keep;
  std::string_view text = Utf8Of(name, keep, "name");
  if (strict && text.find_first_of("\xE3\xEF") != std::string_view::npos) {
    // Only "." separates labels when strict: U+3002, U+FF0E and U+FF61 are no dots then.
    for (const std::string_view stop : {"\u3002", "\uFF0E", "\uFF61"}) {
      if (text.find(stop) != std::string_view::npos) {
        RaiseIdnaError(name, ieV7, text, "a full stop other than '.' (strict)");
      }
    }
  }
  if (!uts46 && NeedsMapping(text)) {
    RaiseIdnaError(name, 0, text, "a character that only UTS #46 mapping accepts (uts46=True)");
  }
  // A name may end in the root's dot, which no length rule counts.
  const bool rooted = text.size() > 1 && text.back() == '.';
  if (rooted) text.remove_suffix(1);
  TIdnaOptions options{.CheckHyphens = true,
                       .UseStd3AsciiRules = std3Rules,
                       .Transitional = transitional,
                       .VerifyDnsLength = toAscii};
  TIdnaErrors errors = 0;
  std::string result =
      toAscii ? IdnaToAscii(text, errors, options) : IdnaToUnicode(text, errors, options);
  if (!toAscii && result.empty()) errors |= ieA4_1;  // an empty name is no name either way
  if (errors != 0) RaiseIdnaError(name, errors, result);
  if (rooted) result += '.';
  if (toAscii) return py::bytes(result);
  return StrOf(result);
}

py::str CodecEncode(py::handle label) {
  if (!PyUnicode_Check(label.ptr())) {
    throw py::type_error(std::string("label must be str, not ") + Py_TYPE(label.ptr())->tp_name);
  }
  // The code points as they are, lone surrogates too, so that the codec refuses those.
  const Py_ssize_t count = PyUnicode_GET_LENGTH(label.ptr());
  if (static_cast<std::size_t>(count) > 0xFFFFFFFF) {
    throw py::value_error("label too long for Punycode");
  }
  std::u32string points(static_cast<std::size_t>(count), U'\0');
  for (Py_ssize_t i = 0; i < count; ++i) {
    points[static_cast<std::size_t>(i)] = PyUnicode_READ_CHAR(label.ptr(), i);
  }
  const auto length = static_cast<std::uint32_t>(points.size());
  std::uint32_t produced = 0;
  TPunycodeStatus status = PunycodeEncode(length, points.data(), produced);
  std::string result(produced, '\0');
  if (status == pcSuccess) status = PunycodeEncode(length, points.data(), produced, result.data());
  if (status != pcSuccess) {
    throw py::value_error(std::string("cannot encode as Punycode: ") + PunycodeStatusName(status));
  }
  return StrOf(result);
}

py::str CodecDecode(py::handle text) {
  py::object keep;
  const py::object name = TextOf(text);
  const std::string_view input = Utf8Of(name, keep, "text");
  if (input.size() > 0xFFFFFFFF) throw py::value_error("text too long for Punycode");
  const auto length = static_cast<std::uint32_t>(input.size());
  std::uint32_t produced = 0;
  TPunycodeStatus status =
      PunycodeDecode(length, input.data(), produced, static_cast<char32_t*>(nullptr));
  std::u32string points(produced, U'\0');
  if (status == pcSuccess) status = PunycodeDecode(length, input.data(), produced, points.data());
  if (status != pcSuccess) {
    throw py::value_error(std::string("not Punycode: ") + PunycodeStatusName(status));
  }
  return StrOf(Utf32ToUtf8(points));
}

constexpr const char* ToAsciiDoc =
    R"(to_ascii(name, *, check_hyphens=None, check_bidi=None, check_joiners=None, std3_rules=None, transitional=None, verify_dns_length=None, ignore_invalid_punycode=None, strict=False) -> str

The name in ASCII-compatible form (UTS #46 ToASCII): mapped, normalised, each label that is
not ASCII as "xn--" and its Punycode. Options default to the URL Standard's; strict=True starts
from what a resolver checks (STD3 rules, hyphens, DNS lengths), and any option given overrides.
Raises TypeError for a name that is not a str, IdnaError (a ValueError) for a name in error.)";
constexpr const char* ToUnicodeDoc = R"(to_unicode(name, *, <the options of to_ascii>) -> str

The name in Unicode form (UTS #46 ToUnicode): mapped, normalised, each "xn--" label decoded.
Raises as to_ascii does.)";

// The single-name forms are called once a name, so they take their arguments as CPython hands
// them over (vectorcall) and match the keywords by hand: pybind11's general argument handling
// would cost about as much as the conversion itself.
constexpr const char* OptionNames[] = {
    "check_hyphens", "check_bidi",        "check_joiners",          "std3_rules",
    "transitional",  "verify_dns_length", "ignore_invalid_punycode"};

bool TruthOf(PyObject* value) {
  const int truth = PyObject_IsTrue(value);
  if (truth < 0) throw py::error_already_set();
  return truth != 0;
}

template <TAppend Append>
PyObject* ConvertOneFast(PyObject*, PyObject* const* args, Py_ssize_t count,
                         PyObject* keywords) noexcept {
  try {
    if (count > 1) throw py::type_error("takes one positional argument, the name");
    PyObject* name = count == 1 ? args[0] : nullptr;
    std::optional<bool> given[std::size(OptionNames)];
    bool strict = false;
    const Py_ssize_t keywordCount = keywords != nullptr ? PyTuple_GET_SIZE(keywords) : 0;
    for (Py_ssize_t k = 0; k < keywordCount; ++k) {
      PyObject* key = PyTuple_GET_ITEM(keywords, k);
      PyObject* value = args[count + k];
      if (name == nullptr && PyUnicode_CompareWithASCIIString(key, "name") == 0) {
        name = value;
        continue;
      }
      if (PyUnicode_CompareWithASCIIString(key, "strict") == 0) {
        strict = TruthOf(value);
        continue;
      }
      std::size_t option = 0;
      while (option < std::size(OptionNames) &&
             PyUnicode_CompareWithASCIIString(key, OptionNames[option]) != 0) {
        ++option;
      }
      if (option == std::size(OptionNames)) {
        throw py::type_error("unexpected keyword argument '" + py::str(key).cast<std::string>() +
                             "'");
      }
      if (value != Py_None) given[option] = TruthOf(value);
    }
    if (name == nullptr) throw py::type_error("missing the argument 'name'");
    const TIdnaOptions options =
        OptionsOf(given[0], given[1], given[2], given[3], given[4], given[5], given[6], strict);
    return ConvertOne(Append, name, options).release().ptr();
  } catch (py::error_already_set& error) {
    error.restore();
  } catch (const py::builtin_exception& error) {
    error.set_error();
  } catch (const std::bad_alloc&) {
    PyErr_NoMemory();
  }
  return nullptr;
}

template <typename TFunction>
PyCFunction AsMethod(TFunction function) {
  // The method table's one type stands for each calling convention; METH_FASTCALL says which.
  return reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(function));
}

}  // namespace
}  // namespace PunyCode

PYBIND11_MODULE(_punycode, module) {
  using namespace PunyCode;
  using namespace pybind11::literals;
  module.doc() = "The PunyCode library's conversions; import them from the punycode package.";
  // Each docstring opens with its signature in Python's terms, not pybind11's C++ ones.
  py::options docOptions;
  docOptions.disable_function_signatures();

  // Kept for the life of the module, as CPython requires of a method table.
  static PyMethodDef single[] = {{"to_ascii", AsMethod(&ConvertOneFast<AppendIdnaToAscii>),
                                  METH_FASTCALL | METH_KEYWORDS, ToAsciiDoc},
                                 {"to_unicode", AsMethod(&ConvertOneFast<AppendIdnaToUnicode>),
                                  METH_FASTCALL | METH_KEYWORDS, ToUnicodeDoc},
                                 {nullptr, nullptr, 0, nullptr}};
  if (PyModule_AddFunctions(module.ptr(), single) != 0) throw py::error_already_set();

  const auto many = [](TAppend append) {
    return [append](py::handle names, const std::string& onError, bool withErrors,
                    std::optional<bool> checkHyphens, std::optional<bool> checkBidi,
                    std::optional<bool> checkJoiners, std::optional<bool> std3Rules,
                    std::optional<bool> transitional, std::optional<bool> verifyDnsLength,
                    std::optional<bool> ignoreInvalidPunycode, bool strict) {
      return ConvertMany(append, names,
                         OptionsOf(checkHyphens, checkBidi, checkJoiners, std3Rules, transitional,
                                   verifyDnsLength, ignoreInvalidPunycode, strict),
                         OnErrorOf(onError), withErrors);
    };
  };
  using TNamed = std::pair<const char*, TAppend>;
  for (const auto& [name, append] : {TNamed{"to_ascii_many", AppendIdnaToAscii},
                                     TNamed{"to_unicode_many", AppendIdnaToUnicode}}) {
    module.def(
        name, many(append), "names"_a, py::kw_only(), "on_error"_a = "none",
        "with_errors"_a = false, "check_hyphens"_a = py::none(), "check_bidi"_a = py::none(),
        "check_joiners"_a = py::none(), "std3_rules"_a = py::none(), "transitional"_a = py::none(),
        "verify_dns_length"_a = py::none(), "ignore_invalid_punycode"_a = py::none(),
        "strict"_a = false,
        R"(to_ascii_many(names, *, on_error="none", with_errors=False, <the options of to_ascii>) -> list
to_unicode_many(...) likewise

Converts every name of an iterable of str, without holding the GIL while converting. The
result has one item per name, in order: the converted name, or None for a name in error
(on_error="raise" raises IdnaError for the first instead). with_errors=True returns a pair:
that list and a list of each name's error bits (0 when none). A non-str item raises TypeError.)");
  }

  module.def(
      "encode",
      [](py::handle s, bool strict, bool uts46, bool std3Rules, bool transitional) {
        return Compatible(/*toAscii=*/true, s, strict, uts46, std3Rules, transitional);
      },
      "s"_a, "strict"_a = false, "uts46"_a = false, "std3_rules"_a = false,
      "transitional"_a = false,
      R"(encode(s, strict=False, uts46=False, std3_rules=False, transitional=False) -> bytes

The ASCII form of s (str or ASCII bytes) as bytes, in the manner of the idna package's encode:
hyphens and DNS lengths checked, a final root dot kept. Without uts46 a name that mapping would
change (capitals other than ASCII, full-width forms...) is refused; with strict, only "."
separates labels. Raises IdnaError.)");
  module.def(
      "decode",
      [](py::handle s, bool strict, bool uts46, bool std3Rules) {
        return Compatible(/*toAscii=*/false, s, strict, uts46, std3Rules, false);
      },
      "s"_a, "strict"_a = false, "uts46"_a = false, "std3_rules"_a = false,
      R"(decode(s, strict=False, uts46=False, std3_rules=False) -> str

The Unicode form of s (str or ASCII bytes), in the manner of the idna package's decode.
Raises IdnaError.)");
  module.def("punycode_encode", &CodecEncode, "label"_a, R"(punycode_encode(label) -> str

The Punycode of RFC 3492 for a str, by code points, without any prefix or processing.
Raises ValueError when the codec cannot encode it (a lone surrogate).)");
  module.def("punycode_decode", &CodecDecode, "text"_a, R"(punycode_decode(text) -> str

The code points that Punycode text (str or ASCII bytes) stands for, without any processing.
Raises ValueError for text that is not Punycode.)");
  module.def(
      "error_codes", [](TIdnaErrors errors) { return IdnaErrorCodes(errors); }, "errors"_a,
      "error_codes(errors) -> str\n\nThe codes of IDNA error bits, one space apart: \"V7 A3\".");

  py::class_<TKnownNames>(module, "KnownNames", R"(KnownNames(names)

Names people trust (the most visited sites, one's own domains), for to_display's known=: a name
that looks like one of them without being it keeps its "xn--" form. Built once from an iterable
of str, then shared read-only (threads too). len() is the number kept.)")
      .def(py::init(&KnownNamesOf), "names"_a)
      .def("__len__", &TKnownNames::size)
      .def(
          "is_look_alike",
          [](const TKnownNames& known, py::handle name) {
            py::object keep;
            return known.IsLookAlike(Utf8Of(name, keep, "name"));
          },
          "name"_a, R"(is_look_alike(name) -> bool

True when name has the skeleton of a known name without being one of them.)");

  module.def("to_display", &ToDisplay, "name"_a, py::kw_only(), "strict"_a = false,
             "known"_a = py::none(), "with_reasons"_a = false,
             R"(to_display(name, *, strict=False, known=None, with_reasons=False) -> str

The name as it should be shown to people: to_unicode's result, except that every label that
fails the look-alike checks of UTS #39 stays in its "xn--" form; never raises for a name in
error (it is shown in ASCII or as given). strict=True: the policy of the most careful browser;
known: a KnownNames. with_reasons=True returns (shown, reason bits), display_reason_text says
the bits in words. Raises TypeError for a name that is not a str.)");
  module.def("to_display_many", &ToDisplayMany, "names"_a, py::kw_only(), "strict"_a = false,
             "known"_a = py::none(), "with_reasons"_a = false,
             R"(to_display_many(names, *, strict=False, known=None, with_reasons=False) -> list

to_display for every name of an iterable of str, without holding the GIL while deciding; one
str per name, in order. with_reasons=True returns (list, list of reason bits).)");
  module.def("display_reason_text", &DisplayReasonText, "reasons"_a,
             R"(display_reason_text(reasons) -> str

The reason bits of to_display in words, for people: "mixes scripts, looks like a known name".)");
  module.def(
      "skeleton",
      [](py::handle text) {
        py::object keep;
        return StrOf(Skeleton(Utf8Of(text, keep, "text")));
      },
      "text"_a, R"(skeleton(text) -> str

The skeleton of UTS #39: two texts are confusable when their skeletons agree. For comparing,
never for showing.)");

  module.def(
      "idna2008_to_ascii",
      [](py::handle name, const std::string& mode, bool mapFirst, bool allFullStops) {
        return Idna2008One(AppendIdna2008ToAscii, name, mode, mapFirst, allFullStops);
      },
      "name"_a, py::kw_only(), "mode"_a = "registration", "map_first"_a = false,
      "all_full_stops"_a = false,
      R"(idna2008_to_ascii(name, *, mode="registration", map_first=False, all_full_stops=False) -> str

The name in ASCII form by IDNA2008 itself (RFC 5891), not UTS #46: mode="registration" applies
every rule, as a registry does; mode="lookup" what a resolver checks, and map_first=True maps
(UTS #46 mapping and NFC) first there. all_full_stops=True lets U+3002, U+FF0E and U+FF61
separate labels. Raises TypeError for a name that is not a str, Idna2008Error (a ValueError)
for a name in error.)");
  module.def(
      "idna2008_to_unicode",
      [](py::handle name, const std::string& mode, bool mapFirst, bool allFullStops) {
        return Idna2008One(AppendIdna2008ToUnicode, name, mode, mapFirst, allFullStops);
      },
      "name"_a, py::kw_only(), "mode"_a = "registration", "map_first"_a = false,
      "all_full_stops"_a = false,
      R"(idna2008_to_unicode(name, *, <the options of idna2008_to_ascii>) -> str

The name in Unicode form by IDNA2008: each valid A-label decoded. Raises as idna2008_to_ascii.)");
}
