Size 1 BarkTexName Plants/Trees/AhornBark
DescribeBranchLevel 0 Length0 1 Radius0 1 NrOfSegments 2000000000
