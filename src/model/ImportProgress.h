#pragma once

#include <assimp/ProgressHandler.hpp>
#include <functional>

// Hands assimp's progress on as a fraction that only grows, from 0 to the
// share of the whole import that assimp's reading takes.
class ImportProgress : public Assimp::ProgressHandler
{
public:
    ImportProgress(std::function<void(double)> report, double share);
    bool Update(float percentage) override;

private:
    std::function<void(double)> report;
    double share;
    double reported = -1.0;
};
