#pragma once
// A hand-written reader of transcript.json's words as the coder writes them.
// A general JSON parser spent most of a `vantrel locate` run on an hour of
// words; this one reads them several times faster, and from a file in small
// pieces, so the text of an hour of speech never sits in memory at once. It
// knows only plain word objects (the six keys, no \u escapes, nothing nested)
// and turns down anything else, so the caller can read such a document the
// general way and give its values and errors exactly.

#include "Model/Transcript.h"

#include <optional>
#include <string>
#include <string_view>

namespace vantrel::TranscriptWordScan {

// The words of a document whose top level is an object with one "words" key
// holding a list of plain word objects go to `sink` one by one; returned is
// the document with an empty list in their place. None for any other
// document; the sink may have been given some words by then.
std::optional<std::string> scan(std::string_view document, Transcript::WordSink& sink);
// The same, read from an open file from where it stands; none also when the
// file can't be read (or a value in it is too long to be read in pieces).
std::optional<std::string> scan(int fd, Transcript::WordSink& sink);

} // namespace vantrel::TranscriptWordScan
