#pragma once
// Reads the two-dimensional (PDF417) barcodes in a picture with an independent reader,
// so that tests compare what a printed page carries with what was meant to be encoded.

#include <string>
#include <vector>

// The data of every PDF417 symbol found in the PNG file (bytes as encoded); empty when
// the file cannot be read or holds no symbol.
std::vector<std::string> ReadPdf417FromPng(const std::string& path);
