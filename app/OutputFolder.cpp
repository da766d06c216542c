/*
 * Hands the path to Files::MayWrite and returns its Result unchanged.
 */
#include "OutputFolder.h"

#include "platform/Files.h"

Result<void> OutputFolder::Check(const std::string& file) { return Files::MayWrite(file); }
