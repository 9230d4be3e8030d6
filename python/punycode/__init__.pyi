from typing import Iterable, List, Literal, Optional, Tuple, Union, overload

class IdnaError(ValueError):
    name: str
    errors: int
    codes: Tuple[str, ...]
    result: str
    def __init__(
        self,
        name: str,
        errors: int,
        codes: str,
        result: str,
        why: Optional[str] = ...,
        text: Optional[str] = ...,
    ) -> None: ...

class Idna2008Error(ValueError):
    name: str
    errors: int
    text: str
    result: str
    def __init__(self, name: str, errors: int, text: str, result: str) -> None: ...

class KnownNames:
    def __init__(self, names: Iterable[str]) -> None: ...
    def __len__(self) -> int: ...
    def is_look_alike(self, name: str) -> bool: ...

def to_ascii(
    name: str,
    *,
    check_hyphens: Optional[bool] = ...,
    check_bidi: Optional[bool] = ...,
    check_joiners: Optional[bool] = ...,
    std3_rules: Optional[bool] = ...,
    transitional: Optional[bool] = ...,
    verify_dns_length: Optional[bool] = ...,
    ignore_invalid_punycode: Optional[bool] = ...,
    strict: bool = ...,
) -> str: ...
def to_unicode(
    name: str,
    *,
    check_hyphens: Optional[bool] = ...,
    check_bidi: Optional[bool] = ...,
    check_joiners: Optional[bool] = ...,
    std3_rules: Optional[bool] = ...,
    transitional: Optional[bool] = ...,
    verify_dns_length: Optional[bool] = ...,
    ignore_invalid_punycode: Optional[bool] = ...,
    strict: bool = ...,
) -> str: ...
@overload
def to_ascii_many(
    names: Iterable[str],
    *,
    on_error: Literal["none", "raise"] = ...,
    with_errors: Literal[False] = ...,
    check_hyphens: Optional[bool] = ...,
    check_bidi: Optional[bool] = ...,
    check_joiners: Optional[bool] = ...,
    std3_rules: Optional[bool] = ...,
    transitional: Optional[bool] = ...,
    verify_dns_length: Optional[bool] = ...,
    ignore_invalid_punycode: Optional[bool] = ...,
    strict: bool = ...,
) -> List[Optional[str]]: ...
@overload
def to_ascii_many(
    names: Iterable[str],
    *,
    on_error: Literal["none", "raise"] = ...,
    with_errors: Literal[True],
    check_hyphens: Optional[bool] = ...,
    check_bidi: Optional[bool] = ...,
    check_joiners: Optional[bool] = ...,
    std3_rules: Optional[bool] = ...,
    transitional: Optional[bool] = ...,
    verify_dns_length: Optional[bool] = ...,
    ignore_invalid_punycode: Optional[bool] = ...,
    strict: bool = ...,
) -> Tuple[List[Optional[str]], List[int]]: ...
@overload
def to_unicode_many(
    names: Iterable[str],
    *,
    on_error: Literal["none", "raise"] = ...,
    with_errors: Literal[False] = ...,
    check_hyphens: Optional[bool] = ...,
    check_bidi: Optional[bool] = ...,
    check_joiners: Optional[bool] = ...,
    std3_rules: Optional[bool] = ...,
    transitional: Optional[bool] = ...,
    verify_dns_length: Optional[bool] = ...,
    ignore_invalid_punycode: Optional[bool] = ...,
    strict: bool = ...,
) -> List[Optional[str]]: ...
@overload
def to_unicode_many(
    names: Iterable[str],
    *,
    on_error: Literal["none", "raise"] = ...,
    with_errors: Literal[True],
    check_hyphens: Optional[bool] = ...,
    check_bidi: Optional[bool] = ...,
    check_joiners: Optional[bool] = ...,
    std3_rules: Optional[bool] = ...,
    transitional: Optional[bool] = ...,
    verify_dns_length: Optional[bool] = ...,
    ignore_invalid_punycode: Optional[bool] = ...,
    strict: bool = ...,
) -> Tuple[List[Optional[str]], List[int]]: ...
def encode(
    s: Union[str, bytes, bytearray],
    strict: bool = ...,
    uts46: bool = ...,
    std3_rules: bool = ...,
    transitional: bool = ...,
) -> bytes: ...
def decode(
    s: Union[str, bytes, bytearray], strict: bool = ..., uts46: bool = ..., std3_rules: bool = ...
) -> str: ...
def punycode_encode(label: str) -> str: ...
def punycode_decode(text: Union[str, bytes, bytearray]) -> str: ...
def error_codes(errors: int) -> str: ...
@overload
def to_display(
    name: str,
    *,
    strict: bool = ...,
    known: Optional[KnownNames] = ...,
    with_reasons: Literal[False] = ...,
) -> str: ...
@overload
def to_display(
    name: str, *, strict: bool = ..., known: Optional[KnownNames] = ..., with_reasons: Literal[True]
) -> Tuple[str, int]: ...
@overload
def to_display_many(
    names: Iterable[str],
    *,
    strict: bool = ...,
    known: Optional[KnownNames] = ...,
    with_reasons: Literal[False] = ...,
) -> List[str]: ...
@overload
def to_display_many(
    names: Iterable[str],
    *,
    strict: bool = ...,
    known: Optional[KnownNames] = ...,
    with_reasons: Literal[True],
) -> Tuple[List[str], List[int]]: ...
def display_reason_text(reasons: int) -> str: ...
def skeleton(text: str) -> str: ...
def idna2008_to_ascii(
    name: str,
    *,
    mode: Literal["registration", "lookup"] = ...,
    map_first: bool = ...,
    all_full_stops: bool = ...,
) -> str: ...
def idna2008_to_unicode(
    name: str,
    *,
    mode: Literal["registration", "lookup"] = ...,
    map_first: bool = ...,
    all_full_stops: bool = ...,
) -> str: ...
