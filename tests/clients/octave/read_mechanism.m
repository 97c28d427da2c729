% [from, to, rates] = read_mechanism(mechanism)
%
% The lines of the mechanism file: each one's from-state and to-state and its rate field as the
% file writes it (k1, or k1*A*B with the species the step carries).
function [from, to, rates] = read_mechanism(mechanism)
  text = fileread(mechanism);
  lines = strsplit(strtrim(strrep(text, "\r", "")), "\n");
  from = zeros(1, numel(lines));
  to = zeros(1, numel(lines));
  rates = cell(1, numel(lines));
  for i = 1:numel(lines)
    fields = strsplit(lines{i}, " ");
    from(i) = str2double(fields{1});
    to(i) = str2double(fields{2});
    rates{i} = fields{3};
  endfor
endfunction
