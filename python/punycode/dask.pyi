from typing import Any, Optional, TypeVar

_Frame = TypeVar("_Frame")

def to_ascii_column(
    df: _Frame, column: str, *, result: Optional[str] = ..., errors: Optional[str] = ..., **options: Any
) -> _Frame: ...
def to_unicode_column(
    df: _Frame, column: str, *, result: Optional[str] = ..., errors: Optional[str] = ..., **options: Any
) -> _Frame: ...
