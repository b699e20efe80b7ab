// The light and material records of the volume renderers, laid out field by field as stored
// streams keep them (104 and 68 bytes).
#pragma once

struct VLIGHT_COLOR {
    float r;
    float g;
    float b;
    float a;
};

struct VLIGHT_VECTOR {
    float x;
    float y;
    float z;
};

struct VLIGHT_RECORD {
    int type;
    VLIGHT_COLOR diffuse;
    VLIGHT_COLOR specular;
    VLIGHT_COLOR ambient;
    VLIGHT_VECTOR position;
    VLIGHT_VECTOR direction;
    float range;
    float falloff;
    float attenuation0;
    float attenuation1;
    float attenuation2;
    float theta;
    float phi;
};

struct VMATERIAL_RECORD {
    VLIGHT_COLOR diffuse;
    VLIGHT_COLOR ambient;
    VLIGHT_COLOR specular;
    VLIGHT_COLOR emissive;
    float power;
};

static_assert(sizeof(VLIGHT_RECORD) == 104, "the light record is stored as 104 bytes");
static_assert(sizeof(VMATERIAL_RECORD) == 68, "the material record is stored as 68 bytes");
