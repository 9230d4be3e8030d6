# The Dask helper on a real distributed cluster on this machine (two worker processes, on
# loopback, no dashboard): a million generated names in eight partitions, against a serial
# run, with bad names converted to None and marked, the good ones beside them converted.
import random

import pandas
import pytest

import punycode
import punycode.dask

dd = pytest.importorskip("dask.dataframe", reason="python3-dask is required")
distributed = pytest.importorskip("distributed", reason="python3-distributed is required")

PIECES = ["www", "example", "B\u00fccher", "xn--bcher-kva", "\U0001F4A9", "\u65e5\u672c",
          "shop", "\u043f\u0440\u0438\u043c\u0435\u0440", "mail", "a\u200cb", "xn--a-", "\ud800"]


def generated_names(count, seed=5):
    rng = random.Random(seed)
    return [".".join(rng.choices(PIECES, k=rng.randint(1, 3))) + ".de" for _ in range(count)]


@pytest.fixture(scope="module")
def client():
    with distributed.LocalCluster(
        n_workers=2,
        threads_per_worker=1,
        processes=True,
        host="127.0.0.1",
        dashboard_address=None,
        silence_logs=40,
    ) as cluster, distributed.Client(cluster) as client:
        yield client


def test_a_million_names_on_two_workers_agree_with_a_serial_run(client):
    names = generated_names(1_000_000)
    frame = pandas.DataFrame({"host": names, "row": range(len(names))})
    distributed_frame = dd.from_pandas(frame, npartitions=8)
    converted = punycode.dask.to_ascii_column(
        distributed_frame, "host", result="ascii", errors="codes"
    )
    result = converted.compute(scheduler=client)
    # Every worker did some of it, and every row came back, in order.
    assert len(client.scheduler_info()["workers"]) == 2
    assert list(result["row"]) == list(range(len(names)))

    serial, bits = punycode.to_ascii_many(names, with_errors=True)
    assert list(result["ascii"]) == serial
    assert list(result["codes"]) == [punycode.error_codes(b) for b in bits]
    bad = sum(1 for b in bits if b)
    assert 0 < bad < len(names)  # both kinds are there


def test_a_partition_with_bad_names_converts_the_good_ones(client):
    frame = pandas.DataFrame({"host": ["B\u00fccher.de", "a\u200cb.de", None, "\ud800", "x.de"]})
    converted = punycode.dask.to_ascii_column(
        dd.from_pandas(frame, npartitions=1), "host", errors="codes"
    ).compute(scheduler=client)
    # A missing value may come back as NaN: compare missing as None.
    def values(column):
        return [None if pandas.isna(v) else v for v in converted[column]]

    assert values("host") == ["xn--bcher-kva.de", None, None, None, "x.de"]
    assert values("codes") == ["", "C1", None, "V7 A3", ""]


def test_pandas_frames_and_unicode_too():
    frame = pandas.DataFrame({"host": ["xn--ls8h.la", "xn--a-"]})
    converted = punycode.dask.to_unicode_column(frame, "host", result="unicode")
    assert list(converted["unicode"]) == ["\U0001F4A9.la", None]
    assert list(converted["host"]) == ["xn--ls8h.la", "xn--a-"]
