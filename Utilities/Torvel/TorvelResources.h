// The report manager's dialog templates and accelerators, registered once per process.
#pragma once

void RegisterTorvelResources();
