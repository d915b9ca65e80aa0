/*
 * Gives the shared failure record its storage, starting at TFtError::None.
 */
#include "device/chip_backend.h"

TFtFailure TChipBackend::LastFailure;
