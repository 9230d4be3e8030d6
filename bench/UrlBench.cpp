// Times the URL host parser beside IDNA on the same names, both returning a new string as
// UrlHostToAscii does: public-suffix-list names that hold non-ASCII, ASCII names, and IPv4
// and IPv6 hosts in the forms that URLs carry them.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <punycode/PunyCode.h>

const std::vector<std::string>& IdnaBenchPslNames();
const std::vector<std::string>& IdnaBenchAsciiNames();

namespace {

using namespace PunyCode;

const std::vector<std::string> Ipv4Hosts = {
    "127.0.0.1", "192.168.0.1", "10.0.0.254",    "8.8.8.8",      "0x7f.1",
    "127.1",     "4294967295",  "0300.0250.0.1", "172.16.254.1", "255.255.255.255"};

const std::vector<std::string> Ipv6Hosts = {"[::1]",
                                            "[0:0::1]",
                                            "[2001:db8::1]",
                                            "[2001:DB8:85A3:8D3:1319:8A2E:370:7348]",
                                            "[fe80::1ff:fe23:4567:890a]",
                                            "[::ffff:192.168.0.1]",
                                            "[1:0:0:2:0:0:0:3]",
                                            "[::]",
                                            "[2606:4700:4700::1111]",
                                            "[64:ff9b::192.0.2.33]"};

void Count(benchmark::State& state, const std::vector<std::string>& names) {
  std::size_t bytes = 0;
  for (const auto& name : names)
    bytes += name.size();
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * names.size()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void UrlHostToAsciiRow(benchmark::State& state, const std::vector<std::string>* names) {
  for (auto _ : state) {
    for (const auto& name : *names) {
      bool valid;
      std::string host = UrlHostToAscii(name, valid);
      benchmark::DoNotOptimize(host.data());
      benchmark::DoNotOptimize(valid);
    }
  }
  Count(state, *names);
}

// IdnaToAscii as UrlHostToAscii is called, a new string a name, for the ratio of the two.
void IdnaToAsciiValueRow(benchmark::State& state, const std::vector<std::string>* names) {
  for (auto _ : state) {
    for (const auto& name : *names) {
      TIdnaErrors errors;
      std::string ascii = IdnaToAscii(name, errors);
      benchmark::DoNotOptimize(ascii.data());
      benchmark::DoNotOptimize(errors);
    }
  }
  Count(state, *names);
}

const bool Registered = [] {
  const struct {
    const char* Corpus;
    const std::vector<std::string>* Names;
  } corpora[] = {{"psl-names", &IdnaBenchPslNames()},
                 {"ascii-names", &IdnaBenchAsciiNames()},
                 {"ipv4-hosts", &Ipv4Hosts},
                 {"ipv6-hosts", &Ipv6Hosts}};
  for (const auto& corpus : corpora) {
    const std::string suffix = std::string("/") + corpus.Corpus;
    benchmark::RegisterBenchmark(("UrlHostToAsciiRow" + suffix).c_str(), UrlHostToAsciiRow,
                                 corpus.Names);
    benchmark::RegisterBenchmark(("IdnaToAsciiValueRow" + suffix).c_str(), IdnaToAsciiValueRow,
                                 corpus.Names);
  }
  return true;
}();

}  // namespace
