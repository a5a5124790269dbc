#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kvor::engine {

inline constexpr const char* kDescriptionName = "dosedata.txt";

// The file of decay chain marks as the description gives it.
struct ChainsDescription
{
    std::string file;
    std::size_t rows = 0;
    std::string sha256; // 64 lowercase hexadecimal digits
    std::string source;
};

// The description of the reference table written beside it when the project is built:
// ASCII lines "key=value" ended by CR LF, the keys Engine, Table, Rows, SHA-256 and Source,
// and for the decay chain marks Chains, ChainRows, ChainSHA-256 and ChainSource: all four
// or none, as an older build wrote none. WorkerSource, Worker1umSource and PublicSource may
// follow. The engine compares the files it reads with it
// at every call.
struct TableDescription
{
    std::string engine;
    std::string table;
    std::size_t rows = 0;
    std::string sha256; // 64 lowercase hexadecimal digits
    std::string source;
    std::optional<ChainsDescription> chains;
    // Optional: the publication each part of the table comes from, said on line 5 of its
    // sets in place of the general source (WorkerSource, Worker1umSource, PublicSource).
    std::string workerSource;
    std::string worker1umSource;
    std::string publicSource;
};

// The description held in `text`, or nothing with `why` saying what is wrong with it.
std::optional<TableDescription> readTableDescription(std::string_view text, std::string& why);

} // namespace kvor::engine
