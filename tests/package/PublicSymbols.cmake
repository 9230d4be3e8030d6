# The routines that PunyCode.h declares and a shared build exports, by name.
set(public PunycodeStatusName PunycodeEncode PunycodeDecode DomainToAscii DomainToUnicode
    Utf16ToUtf8 Utf8ToUtf16 DomainToAsciiUtf8 DomainToUnicodeUtf8 AppendDomainToAsciiUtf8
    AppendDomainToUnicodeUtf8 FindInvalidUtf8
    Utf8ToUtf32 Utf32ToUtf8 AppendUtf8ToUtf32 AppendUtf32ToUtf8
    IdnaToAscii IdnaToUnicode AppendIdnaToAscii AppendIdnaToUnicode IdnaErrorCodes)
