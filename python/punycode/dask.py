"""Converting a column of a Dask (or pandas) dataframe, partition by partition.

    import dask.dataframe as dd
    import punycode.dask
    hosts = dd.read_parquet("hosts.parquet")
    hosts = punycode.dask.to_ascii_column(hosts, "host", result="ascii", errors="ascii_errors")

Each partition goes through punycode.to_ascii_many on whichever worker holds it: a name in
error gets None and its error codes ("V7 A3"), every other name its ASCII form, and missing
values stay missing. The distributed scheduler needs punycode installed on every worker.
"""

import pandas

import punycode

_RESULT_META = pandas.Series([], dtype=object)


_MANY = {"ascii": punycode.to_ascii_many, "unicode": punycode.to_unicode_many}


def _convert(names, form, options):
    many = _MANY[form]
    present = names.notna()
    texts = names[present].tolist()
    results, bits = many(texts, with_errors=True, **options)
    converted = pandas.Series(None, index=names.index, dtype=object)
    codes = pandas.Series(None, index=names.index, dtype=object)
    converted[present] = results
    codes[present] = [punycode.error_codes(b) if b else "" for b in bits]
    return converted, codes


def convert_partition(partition, column, result, errors, form, options):
    """One pandas partition with its column converted to form ("ascii" or "unicode")."""
    converted, codes = _convert(partition[column], form, options)
    out = partition.assign(**{result: converted})
    if errors is not None:
        out[errors] = codes
    return out


def _convert_column(df, column, result, errors, form, options):
    if result is None:
        result = column
    if isinstance(df, pandas.DataFrame):
        return convert_partition(df, column, result, errors, form, options)
    meta = df._meta.assign(**{result: _RESULT_META})
    if errors is not None:
        meta[errors] = _RESULT_META
    return df.map_partitions(convert_partition, column, result, errors, form, options, meta=meta)


def to_ascii_column(df, column, *, result=None, errors=None, **options):
    """df with column converted by punycode.to_ascii_many, partition by partition.

    df: a Dask or pandas dataframe; column: the name of a column of str (or missing values).
    result: the column to write (column itself when None); errors: a column to receive each
    name's error codes ("" for none, None for a missing value), or None for no such column.
    options: those of punycode.to_ascii. Lazy for Dask: call .compute() or write it out.
    """
    return _convert_column(df, column, result, errors, "ascii", options)


def to_unicode_column(df, column, *, result=None, errors=None, **options):
    """As to_ascii_column, through punycode.to_unicode_many."""
    return _convert_column(df, column, result, errors, "unicode", options)
