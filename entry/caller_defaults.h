#pragma once

#include <string>
#include <string_view>

#include "divisions/divisions.h"

// What a bulletin board already knows of its caller: the real name and the
// handle it hands a door. They are what the Real Name and Handle fields of
// every form hold when the caller meets them, kept with Enter and replaced
// by typing. Until they are offered every field starts empty.
void OfferCallerDefaults(std::string_view realName, std::string_view handle);

// The text the field of `question` starts with: the caller's name or handle
// as far as the field shows it and takes its characters, else empty.
std::string FieldDefault(const Question& question);
