/*
 * Supplies a fallback version string when the build has not defined one.
 */
#pragma once
#ifndef VIRIZAVO_VERSION
#define VIRIZAVO_VERSION "0.0.0"
#endif
