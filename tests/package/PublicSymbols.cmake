# The routines that a shared build exports, by name: those PunyCode.h declares, in namespace
# PunyCode (public), and those of the C interface PunyCodeC.h, by their plain names (publicC).
set(public PunycodeStatusName PunycodeEncode PunycodeDecode DomainToAscii DomainToUnicode
    Utf16ToUtf8 Utf8ToUtf16 DomainToAsciiUtf8 DomainToUnicodeUtf8 AppendDomainToAsciiUtf8
    AppendDomainToUnicodeUtf8 FindInvalidUtf8
    Utf8ToUtf32 Utf32ToUtf8 AppendUtf8ToUtf32 AppendUtf32ToUtf8
    IdnaToAscii IdnaToUnicode AppendIdnaToAscii AppendIdnaToUnicode IdnaErrorCodes
    RestrictionLevelOf Skeleton AreConfusable IdnaToDisplay AppendIdnaToDisplay
    DisplayLabelReasons DisplayReasonText TKnownNames
    IdnaErrorText UrlHostToAscii UrlHostToUnicode EmailToAscii EmailToUnicode
    Idna2008ToAscii Idna2008ToUnicode AppendIdna2008ToAscii AppendIdna2008ToUnicode Idna2008ErrorText)
set(publicC PunyCodeResultName PunyCodeIdnaErrorCodes PunyCodeIdnaToAscii PunyCodeIdnaToUnicode
    PunyCodeDomainToAscii PunyCodeDomainToUnicode PunyCodeEncode PunyCodeDecode
    PunyCodeIdnaToAsciiColumn PunyCodeIdnaToUnicodeColumn PunyCodeDomainToAsciiColumn
    PunyCodeDomainToUnicodeColumn PunyCodeIdnaToAsciiLargeColumn PunyCodeIdnaToUnicodeLargeColumn
    PunyCodeDomainToAsciiLargeColumn PunyCodeDomainToUnicodeLargeColumn
    PunyCodeKnownNamesCreate PunyCodeKnownNamesFree PunyCodeIdnaToDisplay
    PunyCodeIdnaToDisplayColumn PunyCodeIdnaToDisplayLargeColumn PunyCodeDisplayReasonText
    PunyCodeSkeleton PunyCodeIdna2008ToAscii PunyCodeIdna2008ToUnicode PunyCodeIdna2008ErrorText)
