function [v N D] = RateLaw(K, C)
% Steady-state velocity of the step 2 -> 3 (its net flux), per unit of total enzyme: v = N/D.
% Rapid equilibrium: the fast links 1:2, 1:3 stay at equilibrium, so that within each segment of
%   forms they join (1, 2, 3) a form's share is its equilibrium weight; the slow lines set the
%   segments' steady state. The weights: 1: k2*k4, 2: k1*S*k4, 3: k5*P*k2.
% K(i) is the rate constant of line i of the mechanism file; a name on several lines takes the
%   value of its first line.
%   K(1) = k1    line 1: 1 2 k1*S
%   K(2) = k2    line 2: 2 1 k2
%   K(3) = kcat    line 3: 2 3 kcat
%   K(4) = k4    line 4: 3 1 k4
%   K(5) = k5    line 5: 1 3 k5*P
% C(j) is the concentration of a species, in order of first appearance.
%   C(1) = S
%   C(2) = P
% N and D are sums over concentration monomials, by degree and then by name (digits as numbers);
%   each coefficient is a polynomial in the rate constants, factored where it has at most 48 terms
%   and written expanded above.
% No Haldane relation: the numerator has terms of one sign only, so the reaction runs one way (a
%   step listed one way only) and has no equilibrium.
k1 = K(1);
k2 = K(2);
kcat = K(3);
k4 = K(4);
k5 = K(5);
S = C(1);
P = C(2);
N_S = k1*k4*kcat;
D_1 = k2*k4;
D_P = k2*k5;
D_S = k1*k4;
N = N_S*S;
D = D_1 + D_P*P + D_S*S;
v = N/D;
end
